#include "editor/cursor_moves.h"

#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/text_update.h"
#include "platform/screen.h"

namespace {

constexpr int page_lines = 22;
constexpr int context_lines = 10;    // lines position_window shows above its line
constexpr int page_anchor_row = 24;  // the line on this row tops the next page

void scroll_window_up() {
    screen_scroll_up(window_top_row, 1, window_bottom_row, last_column, 1, attribute_normal);
}
void scroll_window_down() {
    screen_scroll_down(window_top_row, 1, window_bottom_row, last_column, 1, attribute_normal);
}

// Lines from `line` up to the end of the text (the end line not counted),
// when fewer than `limit`; else `limit`.
int lines_to_end(TextPos line, int limit) {
    uint32_t count = static_cast<uint32_t>(limit);
    const bool end_reached = skip_lines_forward(line, count, edited_text());
    return limit - static_cast<int>(count) + (end_reached ? 1 : 0);
}

void show_from_start() {
    clear_window();
    draw_window(text_start());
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
            screen_show_cursor(false);
            scroll_window_up();
            draw_line(editor.cursor_line, window_bottom_row);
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
            screen_show_cursor(false);
            scroll_window_down();
            draw_line(editor.cursor_line, window_top_row);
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
        screen_show_cursor(false);
        clear_window();
        if (!draw_window(top)) {
            editor.cursor_line = top;
            uint32_t down = static_cast<uint32_t>(row - window_top_row);
            if (down > 0) skip_lines_forward(editor.cursor_line, down, edited_text());
        } else {
            const int new_row = window_top_row + lines_to_end(top, window_rows + 1);
            if (new_row > window_bottom_row) {
                // The page ends with its last row full: one scroll shows the end line.
                editor.cursor_row = window_bottom_row;
                editor.cursor_line = text_end(edited_text());
                uint32_t back = 1;
                skip_lines_back(editor.cursor_line, back, edited_text());
                cursor_down();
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
    screen_show_cursor(false);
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
            clear_window();
            draw_window(top);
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
    screen_show_cursor(false);
    clear_window();
    editor.cursor_row = window_top_row;
    editor.cursor_col = 1;
    screen_set_cursor(window_top_row, 1);
    draw_window(top);
    editor.cursor_line = top;
    editor.new_line_pending = false;
    load_edit_line();
    for (int step = 0; step < k; ++step) cursor_down();
    load_edit_line();
}
