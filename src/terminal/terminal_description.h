// What the terminal's terminfo description says and holds, apart from the
// screen ncurses draws (term.h defines names, such as cursor_visible, that
// the rest of the backend uses for its own things).
#pragma once

enum class TerminalDescription {
    places_cursor,
    missing,              // no description for TERM (or TERM unset)
    cannot_place_cursor,  // dumb, or a printing terminal
};
// What the description TERM names is good for. Reads the description only;
// writes nothing.
TerminalDescription terminal_description_check();

// Keeps the program on the terminal's normal screen: the alternate screen
// that newterm has just asked for is left at once, and neither the end of
// the program nor a return from the shell switches screens again.
void terminal_description_keep_normal_screen();

// The byte the description says the Backspace key sends (kbs), or -1 when
// it names none or a sequence of several bytes.
int terminal_description_backspace_byte();

// Asks the terminal to take the given size with the window operation
// CSI 8 ; rows ; columns t, on terminals that take it (xterm and those that
// call themselves xterm: TERM starts with "xterm"). The library has no
// string for it.
void terminal_description_ask_for_size(int row_count, int column_count);
