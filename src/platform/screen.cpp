#include "platform/screen.h"

#include <cstring>

Screen screen;

namespace {

void set_cell(int row, int column, uint8_t character, uint8_t attribute) {
    ScreenCell& cell = screen.cells[row - 1][column - 1];
    if (cell.character != character || cell.attribute != attribute) {
        cell.character = character;
        cell.attribute = attribute;
        screen.row_changed[row - 1] = true;
    }
}

void clamp_window(int& top, int& left, int& bottom, int& right) {
    if (top < 1) top = 1;
    if (left < 1) left = 1;
    if (bottom > screen_rows) bottom = screen_rows;
    if (right > screen_columns) right = screen_columns;
}

// A row part moves as one block; the row counts as changed only when a cell
// really differs, as set_cell decides cell by cell.
void copy_row_part(int to_row, int from_row, int left, int right) {
    ScreenCell* to = &screen.cells[to_row - 1][left - 1];
    const ScreenCell* from = &screen.cells[from_row - 1][left - 1];
    const size_t bytes = static_cast<size_t>(right - left + 1) * sizeof(ScreenCell);
    if (std::memcmp(to, from, bytes) == 0) return;
    std::memcpy(to, from, bytes);
    screen.row_changed[to_row - 1] = true;
}

void blank_row_part(int row, int left, int right, uint8_t attribute) {
    for (int c = left; c <= right; ++c) set_cell(row, c, ' ', attribute);
}

// Line feed at the cursor: down one row, scrolling the screen at the bottom.
void line_feed() {
    if (screen.cursor_row < screen_rows) {
        ++screen.cursor_row;
    } else {
        screen_scroll_up(1, 1, screen_rows, screen_columns, 1, attribute_normal);
    }
}

// Writes a character at the cursor and advances, wrapping at column 80.
void advance_with(uint8_t character, uint8_t attribute) {
    set_cell(screen.cursor_row, screen.cursor_column, character, attribute);
    if (screen.cursor_column < screen_columns) {
        ++screen.cursor_column;
    } else {
        screen.cursor_column = 1;
        line_feed();
    }
}

}  // namespace

void screen_reset() {
    for (int r = 1; r <= screen_rows; ++r) {
        for (int c = 1; c <= screen_columns; ++c) {
            screen.cells[r - 1][c - 1] = ScreenCell{' ', attribute_normal};
        }
        screen.row_changed[r - 1] = true;
    }
    screen.cursor_row = 1;
    screen.cursor_column = 1;
    screen.cursor_start_line = 6;
    screen.cursor_end_line = 7;
    screen.cursor_visible = true;
    screen.kept_rows = 0;
    screen.cleared = true;
    screen.colour = attribute_normal;
}

void screen_keep_rows(int count) {
    screen.kept_rows = count < 0 ? 0 : count > screen_rows ? screen_rows : count;
}

void screen_set_cursor(int row, int column) {
    if (row < 1) row = 1;
    if (row > screen_rows) row = screen_rows;
    if (column < 1) column = 1;
    if (column > screen_columns) column = screen_columns;
    screen.cursor_row = row;
    screen.cursor_column = column;
}

void screen_set_cursor_shape(int start_line, int end_line) {
    screen.cursor_start_line = start_line & 15;
    screen.cursor_end_line = end_line & 15;
}

void screen_show_cursor(bool visible) {
    screen.cursor_visible = visible;
}

// Clamps the window; clears it when `count` is 0 or covers it. Returns true
// when rows remain to be moved.
static bool start_scroll(int& top, int& left, int& bottom, int& right, int count,
                         uint8_t attribute) {
    clamp_window(top, left, bottom, right);
    if (top > bottom || left > right) return false;
    if (count > 0 && count < bottom - top + 1) return true;
    for (int r = top; r <= bottom; ++r) blank_row_part(r, left, right, attribute);
    return false;
}

void screen_scroll_up(int top, int left, int bottom, int right, int count, uint8_t attribute) {
    if (!start_scroll(top, left, bottom, right, count, attribute)) return;
    for (int r = top; r + count <= bottom; ++r) copy_row_part(r, r + count, left, right);
    for (int r = bottom - count + 1; r <= bottom; ++r) blank_row_part(r, left, right, attribute);
}

void screen_scroll_down(int top, int left, int bottom, int right, int count, uint8_t attribute) {
    if (!start_scroll(top, left, bottom, right, count, attribute)) return;
    for (int r = bottom; r - count >= top; --r) copy_row_part(r, r - count, left, right);
    for (int r = top; r < top + count; ++r) blank_row_part(r, left, right, attribute);
}

void screen_put_cell(int row, int column, uint8_t character, uint8_t attribute) {
    if (row < 1 || row > screen_rows || column < 1 || column > screen_columns) return;
    set_cell(row, column, character, attribute);
}

void screen_put_row(int row, const uint8_t (&characters)[screen_columns], uint8_t attribute) {
    if (row < 1 || row > screen_rows) return;
    ScreenCell cells[screen_columns];
    for (int c = 0; c < screen_columns; ++c) cells[c] = ScreenCell{characters[c], attribute};
    ScreenCell* to = screen.cells[row - 1];
    if (std::memcmp(to, cells, sizeof cells) == 0) return;
    std::memcpy(to, cells, sizeof cells);
    screen.row_changed[row - 1] = true;
}

void screen_teletype(uint8_t character) {
    switch (character) {
        case '\r':
            screen.cursor_column = 1;
            return;
        case '\n':
            line_feed();
            return;
        case '\b':
            if (screen.cursor_column > 1) --screen.cursor_column;
            return;
        case 7:
            return;  // the bell of teletype output is never used by the logic
        default:
            screen_put_teletype_glyph(character);
    }
}

void screen_put_teletype_glyph(uint8_t character) {
    advance_with(character,
                 screen.cells[screen.cursor_row - 1][screen.cursor_column - 1].attribute);
}

void screen_clear() {
    screen_scroll_up(1, 1, screen_rows, screen_columns, 0, attribute_normal);
    screen_set_cursor(1, 1);
    screen.cleared = true;
}

void console_print(std::string_view text) {
    for (char c : text) console_print_char(static_cast<uint8_t>(c));
}

void console_print_char(uint8_t character) {
    advance_with(character, screen.colour);
}

void console_end_row() {
    screen.cursor_column = 1;
    line_feed();
}

void console_column(int column) {
    screen_set_cursor(screen.cursor_row, column);
}

void console_tab(int column) {
    if (column <= 0) {
        console_end_row();
        return;
    }
    if (column > screen_columns) column = screen_columns;
    if (screen.cursor_column > column) console_end_row();
    while (screen.cursor_column < column) console_print_char(' ');
}

void console_set_colour(uint8_t attribute) {
    screen.colour = attribute;
}

std::string screen_row_text(int row) {
    std::string text;
    if (row < 1 || row > screen_rows) return text;
    text.reserve(screen_columns);
    for (int c = 0; c < screen_columns; ++c) {
        text.push_back(static_cast<char>(screen.cells[row - 1][c].character));
    }
    return text;
}

std::string screen_row_trimmed(int row) {
    std::string text = screen_row_text(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

uint8_t screen_attribute_at(int row, int column) {
    if (row < 1 || row > screen_rows || column < 1 || column > screen_columns) return 0;
    return screen.cells[row - 1][column - 1].attribute;
}
