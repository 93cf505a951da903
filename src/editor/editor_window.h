// The window of rows 2 to 25, drawn from the editor's state: the lines from
// the top line, the cursor row from the edit buffer while its line is being
// edited, blank rows below the end line; and the cursor itself. Operations
// change the state; show_window draws it, after every key.
#pragma once

#include "core/text_store.h"

// Draws every row of the window from the state into the screen model, which
// passes on only the cells that changed. The cursor is not touched. Nothing
// is drawn while the editor's screen is not up (a block written from outside
// the editor).
void show_window();

// Copies the cursor line into edit_line and edit_len.
void load_edit_line();

// The cursor at its place in the text, shown.
void place_cursor();
// Block shape (scan line 0 to the bottom line) for editing, normal elsewhere.
void set_block_cursor();
void set_normal_cursor();
