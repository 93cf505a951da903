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
    const LinesForward moved =
        skip_lines_forward(edited_text(), line, static_cast<uint32_t>(limit));
    return static_cast<int>(moved.lines) + (moved.end_reached ? 1 : 0);
}

// Whether the end of the text lies within the window's 24 lines from `top`
// or directly after them.
bool end_in_window(TextPos top) {
    if (text_length() == 0) return true;
    return skip_lines_forward(edited_text(), top, window_rows).end_reached;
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
        skip_lines_forward(edited_text(), editor.cursor_line, 1);
        if (editor.cursor_row < window_bottom_row) {
            ++editor.cursor_row;
        } else {
            skip_lines_forward(edited_text(), editor.top_line, 1);
        }
    }
    load_edit_line();
}

void cursor_up() {
    commit_if_modified();
    if (!line_is_first()) {
        skip_lines_back(edited_text(), editor.cursor_line, 1);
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
    uint32_t lines_short = 0;  // lines to the anchor row that the text does not have
    bool reached_end = false;
    if (row < page_anchor_row) {
        const auto wanted = static_cast<uint32_t>(page_anchor_row - row);
        const LinesForward moved = skip_lines_forward(edited_text(), top, wanted);
        reached_end = moved.end_reached;
        lines_short = wanted - moved.lines;
    } else if (row > page_anchor_row) {
        skip_lines_back(edited_text(), top, 1);
    }
    if (reached_end) {
        // The text ends on this screen: the cursor goes to the end line.
        editor.cursor_line = top;
        editor.cursor_row = window_bottom_row - static_cast<int>(lines_short);
        editor.cursor_col = 1;
    } else {
        editor.top_line = top;
        if (!end_in_window(top)) {
            editor.cursor_line = top;
            uint32_t down = static_cast<uint32_t>(row - window_top_row);
            if (down > 0) skip_lines_forward(edited_text(), editor.cursor_line, down);
        } else {
            const int new_row = window_top_row + lines_to_end(top, window_rows + 1);
            if (new_row > window_bottom_row) {
                // The page ends with its last row full: one line more shows the end line.
                editor.cursor_row = window_bottom_row;
                editor.cursor_line = text_end(edited_text());
                skip_lines_forward(edited_text(), editor.top_line, 1);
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
    if (skip_lines_back(edited_text(), line, page_lines).start_reached) {
        show_from_start();
    } else {
        TextPos top = line;
        bool reached_start = false;
        if (editor.cursor_row > window_top_row) {
            const auto rows_above = static_cast<uint32_t>(editor.cursor_row - window_top_row);
            reached_start = skip_lines_back(edited_text(), top, rows_above).start_reached;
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
        k = static_cast<int>(skip_lines_back(edited_text(), top, context_lines).lines);
        if (k < context_lines) ++k;  // the start was reached: the first line counts too
    }
    editor.top_line = top;
    editor.cursor_row = window_top_row;
    editor.cursor_col = 1;
    editor.cursor_line = top;
    editor.new_line_pending = false;
    for (int step = 0; step < k && !line_at_end(); ++step) {
        skip_lines_forward(edited_text(), editor.cursor_line, 1);
        ++editor.cursor_row;
    }
    load_edit_line();
}
