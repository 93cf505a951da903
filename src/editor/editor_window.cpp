#include "editor/editor_window.h"

#include <cstring>

#include "core/shared_state.h"
#include "editor/editor_state.h"
#include "platform/screen.h"

namespace {

// One window row as it is to be shown, written to the screen in one go.
using RowText = uint8_t[screen_columns];

// The line's characters from `pos` into columns column..80 of `text`, up to
// its CR or LF or `max_count` of them; returns the next free column. Taken a
// storage span at a time: the window is drawn after every key.
int put_line_characters(TextPos pos, RowText& text, int column, int max_count) {
    const TextStore& store = edited_text();
    int room = max_count < last_column - column + 1 ? max_count : last_column - column + 1;
    while (room > 0) {
        const TextSpan span = span_at(store, pos);
        if (span.count == 0) break;  // the end of the text
        const auto count =
            span.count < static_cast<uint32_t>(room) ? span.count : static_cast<uint32_t>(room);
        const uint8_t* end = span.bytes + count;
        if (const void* lf = std::memchr(span.bytes, byte_lf, count)) {
            end = static_cast<const uint8_t*>(lf);
        }
        if (const void* cr =
                std::memchr(span.bytes, byte_cr, static_cast<size_t>(end - span.bytes))) {
            end = static_cast<const uint8_t*>(cr);
        }
        const auto run = static_cast<int>(end - span.bytes);
        std::memcpy(text + (column - 1), span.bytes, static_cast<size_t>(run));
        column += run;
        room -= run;
        if (static_cast<uint32_t>(run) < count) break;  // at the CR or LF
        pos = shifted(pos, run);
    }
    return column;
}

// The row of the line at `line`: the block mark and 79 characters inside the
// block, else 80, then blanks; all blank for the end line.
void line_row(TextPos line, RowText& text) {
    int column = 1;
    if (!is_at_end(line)) {
        if (block_relation(line) == BlockRelation::inside) {
            text[0] = block_mark_character;
            column = put_line_characters(line, text, 2, last_column - 1);
        } else {
            column = put_line_characters(line, text, 1, last_column);
        }
    }
    std::memset(text + (column - 1), byte_blank, static_cast<size_t>(last_column - column + 1));
}

// The cursor row out of the edit buffer: its characters, then the stored
// characters beyond the buffer (a line longer than the buffer), then blanks.
void edit_row(RowText& text) {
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
        text[column - 1] = c;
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
    RowText text;
    for (int row = first; row <= last; ++row) {
        if (past_end) {
            std::memset(text, byte_blank, sizeof text);
        } else if (row == editor.cursor_row && editor.line_modified) {
            edit_row(text);
        } else {
            line_row(line, text);
        }
        screen_put_row(row, text, attribute_normal);
        if (past_end) continue;
        if (is_at_end(line)) {
            past_end = true;
        } else if (row < last) {
            skip_lines_forward(edited_text(), line, 1);
        }
    }
}

}  // namespace

// The screen model keeps what each cell shows and marks a row changed only
// when one of its cells differs, and the terminal sends only changed rows;
// so the whole window is written from the state after every key, and what
// reaches the terminal is what changed.
void show_window() {
    if (editor.on_screen) draw_rows(window_top_row, window_bottom_row);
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
