#include "editor/cursor_moves.h"

#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/text_update.h"

namespace {

constexpr int page_lines = 22;
constexpr int context_lines = 10;    // lines position_window shows above its line
constexpr int page_anchor_row = 24;  // the line on this row tops the next page

// Lines from `line` up to the end of the text (the end line not counted),
// when fewer than `limit`; else `limit`.
int lines_to_end(TextPos line, int limit) {
    uint32_t count = static_cast<uint32_t>(limit);
    const bool end_reached = skip_lines_forward(line, count, edited_text());
    return limit - static_cast<int>(count) + (end_reached ? 1 : 0);
}

// Whether the end of the text lies within the window's 24 lines from `top`
// or directly after them.
bool end_in_window(TextPos top) {
    if (text_length() == 0) return true;
    uint32_t count = window_rows;
    return skip_lines_forward(top, count, edited_text());
}

void show_from_start() {
    editor.top_line = text_start();
    editor.cursor_row = window_top_row;
    editor.cursor_col = 1;
    editor.cursor_line = text_start();
}

}  // namespace

void cursor_left() {
    if (editor.cursor_col > 1) --editor.cursor_col;
}

void cursor_right() {
    if (editor.cursor_col < last_column) ++editor.cursor_col;
}

void cursor_home() {
    editor.cursor_col = 1;
}

void cursor_end() {
    editor.cursor_col = editor.edit_len < last_column ? editor.edit_len + 1 : last_column;
}

void cursor_down() {
    commit_if_modified();
    if (!line_at_end()) {
        uint32_t count = 1;
        skip_lines_forward(editor.cursor_line, count, edited_text());
        if (editor.cursor_row < window_bottom_row) {
            ++editor.cursor_row;
        } else {
            count = 1;
            skip_lines_forward(editor.top_line, count, edited_text());
        }
    }
    load_edit_line();
}

void cursor_up() {
    commit_if_modified();
    if (!line_is_first()) {
        uint32_t count = 1;
        skip_lines_back(editor.cursor_line, count, edited_text());
        if (editor.cursor_row > window_top_row) {
            --editor.cursor_row;
        } else {
            editor.top_line = editor.cursor_line;
        }
    }
    load_edit_line();
}

void page_down() {
    commit_if_modified();
    if (line_at_end()) return;
    const int row = editor.cursor_row;
    TextPos top = editor.cursor_line;
    uint32_t count = 0;
    bool reached_end = false;
    if (row < page_anchor_row) {
        count = static_cast<uint32_t>(page_anchor_row - row);
        reached_end = skip_lines_forward(top, count, edited_text());
    } else if (row > page_anchor_row) {
        count = 1;
        skip_lines_back(top, count, edited_text());
    }
    if (reached_end) {
        // The text ends on this screen: the cursor goes to the end line.
        editor.cursor_line = top;
        editor.cursor_row = window_bottom_row - static_cast<int>(count);
        editor.cursor_col = 1;
    } else {
        editor.top_line = top;
        if (!end_in_window(top)) {
            editor.cursor_line = top;
            uint32_t down = static_cast<uint32_t>(row - window_top_row);
            if (down > 0) skip_lines_forward(editor.cursor_line, down, edited_text());
        } else {
            const int new_row = window_top_row + lines_to_end(top, window_rows + 1);
            if (new_row > window_bottom_row) {
                // The page ends with its last row full: one line more shows the end line.
                editor.cursor_row = window_bottom_row;
                editor.cursor_line = text_end(edited_text());
                uint32_t down = 1;
                skip_lines_forward(editor.top_line, down, edited_text());
            } else {
                editor.cursor_row = new_row;
                editor.cursor_line = text_end(edited_text());
            }
        }
    }
    place_cursor();
    load_edit_line();
}

void page_up() {
    commit_if_modified();
    if (line_is_first()) return;
    TextPos line = editor.cursor_line;
    uint32_t count = page_lines;
    const bool start_reached = skip_lines_back(line, count, edited_text());
    if (start_reached) {
        show_from_start();
    } else {
        TextPos top = line;
        bool reached_start = false;
        if (editor.cursor_row > window_top_row) {
            count = static_cast<uint32_t>(editor.cursor_row - window_top_row);
            reached_start = skip_lines_back(top, count, edited_text());
        }
        if (reached_start) {
            show_from_start();
        } else {
            editor.top_line = top;
            editor.cursor_line = line;
        }
    }
    place_cursor();
    load_edit_line();
}

void position_window() {
    int k = 0;
    TextPos top = editor.cursor_line;
    if (!line_is_first()) {
        uint32_t count = context_lines;
        skip_lines_back(top, count, edited_text());
        k = context_lines - static_cast<int>(count);
        if (k < context_lines) ++k;  // the start was reached: the first line counts too
    }
    editor.top_line = top;
    editor.cursor_row = window_top_row;
    editor.cursor_col = 1;
    editor.cursor_line = top;
    editor.new_line_pending = false;
    for (int step = 0; step < k && !line_at_end(); ++step) {
        uint32_t count = 1;
        skip_lines_forward(editor.cursor_line, count, edited_text());
        ++editor.cursor_row;
    }
    load_edit_line();
}
