// Cursor movement, scrolling and paging, and the positioning of the window
// on a line: each changes the cursor and the window's top line in the
// editor's state, and the window is drawn from it after the key. Horizontal
// moves never change the line; vertical moves commit a modified line first.
#pragma once

void cursor_left();
void cursor_right();
void cursor_home();
void cursor_end();
// Down one line; on row 25 the top line moves down with it (the window scrolls).
void cursor_down();
// Up one line; on row 2 the top line moves up with it.
void cursor_up();
// A page is 22 lines: the line on row 24 becomes the top line.
void page_down();
void page_up();
// Places the window on the cursor line with up to 10 lines of context
// above it, the cursor in column 1.
void position_window();
