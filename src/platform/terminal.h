// The host terminal: renders the screen model with ncurses and reads keys,
// turning host key sequences into PC key codes.
#pragma once

#include "platform/keyboard.h"

// Takes the terminal into raw full-screen mode and attaches its key reader
// and bell to the keyboard and the sound. Returns false, before writing
// anything, when there is no usable terminal: standard input or output is
// not one, or TERM names none that can place the cursor.
bool terminal_start();
// Gives the terminal back in its normal mode (also before a DOS shell).
void terminal_stop();
// Gives the terminal back for good at the end of the program, its last
// screen left in place and the shell's prompt on a new row.
void terminal_end();
bool terminal_active();
// Draws the cells of the screen model that changed since the last refresh.
void terminal_refresh();
// Refreshes, then waits for a key. Throws RunEnded (platform/termination.h)
// when a terminating signal arrives or the terminal's input ends.
Key terminal_read_key();
// Refreshes, then whether a key can be read at once.
bool terminal_key_waiting();
void terminal_bell();
// The next refresh draws every cell again (after a DOS shell).
void terminal_redraw_all();
