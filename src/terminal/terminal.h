// The host terminal: renders the screen model with ncurses and reads keys,
// turning host key sequences into PC key codes.
#pragma once

#include <string>

#include "platform/keyboard.h"

// Takes the terminal into raw full-screen mode and attaches its key reader
// and bell to the keyboard and the sound. Returns false, before writing
// anything, when there is no usable terminal: standard input or output is
// not one, or TERM names no description or one that cannot place the cursor.
bool terminal_start();
// The least size the program runs in: 80 columns and this many rows.
constexpr int terminal_fewest_rows = 20;
// Why the last terminal_start gave false: one line for standard error,
// without the program's name.
const std::string& terminal_refusal();
// Gives the terminal back in its normal mode.
void terminal_stop();
// The same, with the screen drawn first and the terminal's cursor where the
// model's cursor is, so that what comes next (the DOS shell) goes on there.
void terminal_stop_at_cursor();
// Gives the terminal back for good at the end of the program, its last
// screen left in place and the shell's prompt on a new row.
void terminal_end();
bool terminal_active();
// Draws the cells of the screen model that changed since the last refresh.
void terminal_refresh();
// Why the user left the request to enlarge a terminal too small to run in:
// "the terminal is 80 x 19, smaller than 80 x 20; left with Ctrl-C".
std::string terminal_too_small_text();

// Refreshes, then waits for a key. Throws RunEnded (platform/termination.h)
// when a terminating signal arrives or the terminal's input ends, or when
// the user leaves the request to enlarge a terminal too small to run in. A
// terminal of 20 to 24 rows shows as many of the model's 25 rows as it has,
// the cursor's among them (see screen_view.h); a smaller one shows a request
// to enlarge it, which Ctrl-C leaves.
Key terminal_read_key();
// Refreshes, then whether a key can be read at once.
bool terminal_key_waiting();
void terminal_bell();
// The next refresh draws every cell again (after a DOS shell).
void terminal_redraw_all();
