// The window of rows 2 to 25, drawn from the editor's state: the lines from
// the top line, the cursor row from the edit buffer while its line is being
// edited, blank rows below the end line; and the cursor itself. Operations
// change the state and note which rows' lines changed; show_window draws.
#pragma once

#include "core/text_store.h"

// Draws the window from the state: when the top line is where the rows were
// drawn from, only the rows noted as changed; when it moved by one line and
// nothing changed, one scroll and the new row; else every row. The cursor
// is not touched. Nothing is drawn while the editor's screen is not up (a
// block written from outside the editor).
void show_window();
// The line on `row` changed (its characters, its block mark, or the edit
// buffer shown there).
void window_row_changed(int row);
// A line was inserted on `row` (the lines from there move down one row) or
// removed from it (the lines below move up one row).
void window_line_inserted(int row);
void window_line_removed(int row);
// Every row is drawn anew (the text or the block marks changed throughout).
void window_changed();

// Copies the cursor line into edit_line and edit_len.
void load_edit_line();

// The cursor at its place in the text, shown.
void place_cursor();
// Block shape (scan line 0 to the bottom line) for editing, normal elsewhere.
void set_block_cursor();
void set_normal_cursor();
