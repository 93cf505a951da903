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

// Draws the line at `line` on `row` from column 1: the block mark and 79
// characters inside the block, else 80; nothing for the end line. Returns
// the next free column.
int draw_line(TextPos line, int row) {
    if (is_at_end(line)) return 1;
    if (block_relation(line) == BlockRelation::inside) {
        screen_put_cell(row, 1, block_mark_character, attribute_normal);
        return put_line_characters(line, row, 2, last_column - 1);
    }
    return put_line_characters(line, row, 1, last_column);
}

// Blanks columns first_column..80 of a window row, as the window is cleared
// (one blank rectangle rather than cell by cell).
void blank_row_from(int row, int first_column) {
    if (first_column > last_column) return;
    screen_scroll_up(row, first_column, row, last_column, 0, attribute_normal);
}

// The cursor row out of the edit buffer: its characters, then the stored
// characters beyond the buffer (a line longer than the buffer), then blanks.
void draw_edit_row() {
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
        screen_put_cell(row, column, c, attribute_normal);
    }
}

// The line shown on `row`, found from the nearer of the top line and the
// cursor line; the text end past the end line.
TextPos line_on_row(int row) {
    const int cursor_row = editor.cursor_row;
    TextPos line = editor.cursor_line;
    if (row > cursor_row) {
        skip_lines_forward(edited_text(), line, static_cast<uint32_t>(row - cursor_row));
    } else if (row < cursor_row && cursor_row - row < row - window_top_row) {
        skip_lines_back(edited_text(), line, static_cast<uint32_t>(cursor_row - row));
    } else if (row < cursor_row) {
        line = editor.top_line;
        if (row > window_top_row) {
            skip_lines_forward(edited_text(), line, static_cast<uint32_t>(row - window_top_row));
        }
    }
    return line;
}

// Rows first..last drawn from the state; rows past the end line are blank.
void draw_rows(int first, int last) {
    TextPos line = line_on_row(first);
    bool past_end = false;
    for (int row = first; row <= last; ++row) {
        if (past_end) {
            blank_row_from(row, 1);
            continue;
        }
        if (row == editor.cursor_row && editor.line_modified) {
            draw_edit_row();
        } else {
            blank_row_from(row, draw_line(line, row));
        }
        if (is_at_end(line)) {
            past_end = true;
        } else if (row < last) {
            skip_lines_forward(edited_text(), line, 1);
        }
    }
}

// The row a scroll of the window left blank: only its characters are
// written, or the edit buffer on a cursor row being edited.
void draw_exposed_row(int row) {
    if (row == editor.cursor_row && editor.line_modified) {
        draw_rows(row, row);
    } else {
        draw_line(line_on_row(row), row);
    }
}

// The line one line after (or before) `line`.
TextPos next_line(TextPos line) {
    skip_lines_forward(edited_text(), line, 1);
    return line;
}
TextPos previous_line(TextPos line) {
    skip_lines_back(edited_text(), line, 1);
    return line;
}

}  // namespace

void show_window() {
    WindowShown& shown = editor.shown;
    if (!shown.on_screen) return;
    const TextPos top = editor.top_line;
    const bool unchanged = shown.first_changed == 0 && shown.shift == 0;
    if (shown.drawn && shown.top == top) {
        // The rows below a line inserted or removed move as the lines did;
        // the row a line was inserted on is drawn with the changed rows.
        if (shown.shift > 0) {
            screen_scroll_down(shown.shift_row, 1, window_bottom_row, last_column, 1,
                               attribute_normal);
            if (shown.first_changed == 0 || (shown.shift_row + 1 >= shown.first_changed &&
                                             shown.shift_row <= shown.last_changed + 1)) {
                window_row_changed(shown.shift_row);
            } else {
                draw_rows(shown.shift_row, shown.shift_row);
            }
        } else if (shown.shift < 0) {
            screen_scroll_up(shown.shift_row, 1, window_bottom_row, last_column, 1,
                             attribute_normal);
            draw_rows(window_bottom_row, window_bottom_row);
        }
        if (shown.first_changed != 0) draw_rows(shown.first_changed, shown.last_changed);
    } else if (shown.drawn && unchanged && !is_at_end(shown.top) && next_line(shown.top) == top) {
        screen_scroll_up(window_top_row, 1, window_bottom_row, last_column, 1, attribute_normal);
        draw_exposed_row(window_bottom_row);
    } else if (shown.drawn && unchanged && shown.top != text_start() &&
               previous_line(shown.top) == top) {
        screen_scroll_down(window_top_row, 1, window_bottom_row, last_column, 1, attribute_normal);
        draw_exposed_row(window_top_row);
    } else {
        draw_rows(window_top_row, window_bottom_row);
    }
    shown = WindowShown{true, true, editor.top_line, 0, 0, 0, 0};
}

void window_row_changed(int row) {
    WindowShown& shown = editor.shown;
    if (shown.first_changed == 0 || row < shown.first_changed) shown.first_changed = row;
    if (row > shown.last_changed) shown.last_changed = row;
}

namespace {

// The rows from `row` move by `shift`: kept as one move for show_window,
// unless the rows had changed there already (or moved before), when they are
// all drawn anew.
void window_lines_moved(int row, int shift) {
    WindowShown& shown = editor.shown;
    if (shown.shift != 0 || (shown.first_changed != 0 && shown.last_changed >= row)) {
        window_row_changed(row);
        shown.last_changed = window_bottom_row;
    } else {
        shown.shift_row = row;
        shown.shift = shift;
    }
}

}  // namespace

void window_line_inserted(int row) {
    window_lines_moved(row, 1);
}

void window_line_removed(int row) {
    window_lines_moved(row, -1);
}

void window_changed() {
    editor.shown.drawn = false;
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
