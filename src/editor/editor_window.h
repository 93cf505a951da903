// The window of rows 2 to 25: drawing lines from the store, the cursor row
// while its line is being edited, and the cursor itself.
#pragma once

#include "core/text_store.h"

// Draws up to 24 lines from `top`, one per row from row 2, only when the
// text is not empty. Rows below the last line are left as they were.
// Returns true when the end of the text lies within the drawn lines or
// directly after them.
bool draw_window(TextPos top);
// Draws the line at `line` on `row` from column 1: the block mark and 79
// characters inside the block, else 80; nothing for the end line. Cells
// after the line's characters are not touched. Returns the next free column.
int draw_line(TextPos line, int row);
// Blanks columns first_column..80 of a window row.
void blank_row_from(int row, int first_column);
// Blanks rows 2..25.
void clear_window();
// Redraws the cursor row from `first_column` out of the edit buffer: its
// characters, then the stored characters beyond the buffer (a line longer
// than the buffer), then blanks.
void draw_edit_row(int first_column);
// Copies the cursor line into edit_line and edit_len.
void load_edit_line();
// The line on row 2: row - 2 lines back from the cursor line.
TextPos window_top_line();
// Clears the window and draws it again from its top line; the cursor line,
// row and column stay (the block marks changed).
void redraw_window();

// The cursor at its place in the text, shown.
void place_cursor();
// Block shape (scan line 0 to the bottom line) for editing, normal elsewhere.
void set_block_cursor();
void set_normal_cursor();
