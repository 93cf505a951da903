// Cursor movement, scrolling and paging, and the positioning of the window
// on a line. Horizontal moves never change the line; vertical moves commit
// a modified line first.
#pragma once

void cursor_left();
void cursor_right();
void cursor_home();
void cursor_end();
// Down one line; on row 25 the window scrolls up and only the new row is drawn.
void cursor_down();
// Up one line; on row 2 the window scrolls down and only the new row is drawn.
void cursor_up();
// A page is 22 lines: the line on row 24 becomes the top line.
void page_down();
void page_up();
// Redraws the window with the cursor line on it and up to 10 lines of
// context above, the cursor in column 1.
void position_window();
