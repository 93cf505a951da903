#include "editor/editor_window.h"

#include "core/shared_state.h"
#include "editor/editor_state.h"
#include "platform/screen.h"

namespace {

// Cells are written directly rather than by teletype output, so that an
// 80-character line on row 25 neither wraps nor scrolls the screen.
int put_line_characters(TextPos pos, int row, int column, int max_count) {
    const TextStore& store = edited_text();
    for (int k = 0; k < max_count && column <= last_column; ++k) {
        if (at_text_end(store, pos)) break;
        const uint8_t c = byte_at(store, pos);
        if (c == byte_cr || c == byte_lf) break;
        screen_put_cell(row, column++, c, attribute_normal);
        step_forward(pos);
    }
    return column;
}

}  // namespace

int draw_line(TextPos line, int row) {
    if (is_at_end(line)) return 1;
    if (block_relation(line) == BlockRelation::inside) {
        screen_put_cell(row, 1, block_mark_character, attribute_normal);
        return put_line_characters(line, row, 2, last_column - 1);
    }
    return put_line_characters(line, row, 1, last_column);
}

bool draw_window(TextPos top) {
    if (text_length() == 0) return true;
    TextPos line = top;
    bool end_reached = false;
    for (int row = window_top_row; row <= window_bottom_row; ++row) {
        draw_line(line, row);
        uint32_t count = 1;
        end_reached = skip_lines_forward(line, count, edited_text());
        if (end_reached) break;
    }
    return end_reached;
}

void blank_row_from(int row, int first_column) {
    for (int c = first_column; c <= last_column; ++c) {
        screen_put_cell(row, c, byte_blank, attribute_normal);
    }
}

void clear_window() {
    screen_scroll_up(window_top_row, 1, window_bottom_row, last_column, 0, attribute_normal);
}

void draw_edit_row(int first_column) {
    const int row = editor.cursor_row;
    // The stored characters after the buffer's: nothing, or the end of a
    // line too long for the buffer.
    bool tail_left = !editor.new_line_pending && !line_at_end();
    TextPos tail = editor.cursor_line;
    if (tail_left) shift_pos(tail, editor.edit_source_len);
    for (int column = 1; column <= last_column; ++column) {
        uint8_t c = byte_blank;
        if (column <= editor.edit_len) {
            c = editor.edit_line[column - 1];
        } else if (tail_left) {
            const uint8_t stored = is_at_end(tail) ? byte_cr : byte_at(edited_text(), tail);
            if (stored == byte_cr || stored == byte_lf) {
                tail_left = false;
            } else {
                c = stored;
                step_forward(tail);
            }
        }
        if (column >= first_column) screen_put_cell(row, column, c, attribute_normal);
    }
}

void load_edit_line() {
    editor.edit_len = 0;
    if (!editor.new_line_pending && !line_at_end()) {
        TextPos pos = editor.cursor_line;
        while (editor.edit_len < edit_line_capacity && !is_at_end(pos)) {
            const uint8_t c = byte_at(edited_text(), pos);
            if (c == byte_cr || c == byte_lf) break;
            editor.edit_line[editor.edit_len++] = c;
            step_forward(pos);
        }
    }
    editor.edit_source_len = editor.edit_len;
}

TextPos window_top_line() {
    TextPos top = editor.cursor_line;
    if (editor.cursor_row > window_top_row) {
        uint32_t count = static_cast<uint32_t>(editor.cursor_row - window_top_row);
        skip_lines_back(top, count, edited_text());
    }
    return top;
}

void redraw_window() {
    screen_show_cursor(false);
    clear_window();
    draw_window(window_top_line());
    place_cursor();
}

void place_cursor() {
    screen_set_cursor(editor.cursor_row, editor.cursor_col);
    screen_show_cursor(true);
}

void set_block_cursor() {
    screen_set_cursor_shape(0, shared.cursor_end_line);
}
void set_normal_cursor() {
    screen_set_cursor_shape(shared.cursor_start_line, shared.cursor_end_line);
}
