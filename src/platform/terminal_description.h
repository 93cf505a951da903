// What the terminal's terminfo description says and holds, apart from the
// screen ncurses draws (term.h defines names, such as cursor_visible, that
// the rest of the backend uses for its own things).
#pragma once

// Whether TERM names a description that can place the cursor (not dumb,
// not a printing terminal). Reads the description only; writes nothing.
bool terminal_description_places_cursor();

// Keeps the program on the terminal's normal screen: the alternate screen
// that newterm has just asked for is left at once, and neither the end of
// the program nor a return from the shell switches screens again.
void terminal_description_keep_normal_screen();
