// The host terminal: renders the screen model with ncurses and reads keys,
// turning host key sequences into PC key codes.
#pragma once

#include "platform/keyboard.h"

// Takes the terminal into raw full-screen mode and attaches its key reader
// and bell to the keyboard and the sound. Returns false when there is no
// usable terminal.
bool terminal_start();
// Gives the terminal back in its normal mode (also before a DOS shell).
void terminal_stop();
bool terminal_active();
// Draws the cells of the screen model that changed since the last refresh.
void terminal_refresh();
// Refreshes, then waits for a key.
Key terminal_read_key();
// Refreshes, then whether a key can be read at once.
bool terminal_key_waiting();
void terminal_bell();
// The next refresh draws every cell again (after a DOS shell).
void terminal_redraw_all();
