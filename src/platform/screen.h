// The PC text screen as a model: 25 rows x 80 columns of cells (CP437
// character byte + attribute byte), the cursor, its shape and visibility, and
// the colour of console text. The logic writes only to this model; the
// terminal backend renders it, and tests read it back. Rows and columns count
// from 1, as the user sees them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr uint8_t attribute_normal = 0x07;  // colour 7 on black
constexpr uint8_t attribute_bright = 0x0F;  // colour 15 on black

struct ScreenCell {
    uint8_t character;  // CP437 code
    uint8_t attribute;  // foreground colour in the low 4 bits
};

struct Screen {
    ScreenCell cells[screen_rows][screen_columns];
    int cursor_row;         // 1..25
    int cursor_column;      // 1..80
    int cursor_start_line;  // scan lines of the cursor shape, 0..15
    int cursor_end_line;
    bool cursor_visible;
    // Rows at the top that a terminal with fewer rows than the model keeps
    // in view whatever row the cursor is on (the editor's header); 0 when
    // the screen scrolls as one.
    int kept_rows;
    // Set when the whole screen is cleared, taken back by the terminal: a
    // cleared screen is a new page, which a shorter terminal shows from the top.
    bool cleared;
    uint8_t colour;                 // attribute of console text
    bool row_changed[screen_rows];  // set when a cell of the row really changes
};

extern Screen screen;

// Blank screen in attribute 7, cursor at 1,1, normal shape 6..7, shown.
void screen_reset();

// --- BIOS video operations ---
void screen_set_cursor(int row, int column);
void screen_set_cursor_shape(int start_line, int end_line);
void screen_show_cursor(bool visible);
// The top `count` rows are a fixed header (see Screen::kept_rows).
void screen_keep_rows(int count);
// Scrolls the window rows top..bottom, columns left..right by `count` rows
// (0 clears it), filling with blanks in `attribute`.
void screen_scroll_up(int top, int left, int bottom, int right, int count, uint8_t attribute);
void screen_scroll_down(int top, int left, int bottom, int right, int count, uint8_t attribute);
// Writes one cell without moving the cursor.
void screen_put_cell(int row, int column, uint8_t character, uint8_t attribute);
// Writes a whole row, screen_columns characters in one attribute, without
// moving the cursor; the row counts as changed only when a cell differs.
void screen_put_row(int row, const uint8_t (&characters)[screen_columns], uint8_t attribute);
// Teletype output (function 0Eh): CR, LF, BS and BEL act; other bytes are
// written keeping the cell's attribute; wraps at column 80, scrolls the whole
// screen at the bottom row.
void screen_teletype(uint8_t character);
// Teletype output of a text byte as a glyph: every byte value, control codes
// included, becomes a cell, so file contents never act on the screen.
void screen_put_teletype_glyph(uint8_t character);
// Clears the whole screen (attribute 7) and homes the cursor.
void screen_clear();

// --- console printing, in the current colour ---
void console_print(std::string_view text);
void console_print_char(uint8_t character);
// Ends the row: the cursor goes to column 1 of the next row (scrolling at 25).
void console_end_row();
// Cursor to a column of the current row.
void console_column(int column);
// Tab column: pads with blanks so that the next character lands in `column`,
// starting a new row first when the cursor is already past it. Tab column 0
// always starts a new row at column 1.
void console_tab(int column);
void console_set_colour(uint8_t attribute);

// --- reading back ---
// The characters of a row as text (trailing blanks kept: 80 characters).
std::string screen_row_text(int row);
// The row without trailing blanks.
std::string screen_row_trimmed(int row);
uint8_t screen_attribute_at(int row, int column);
