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
// Thrown by the key reader when the terminal has gone: a hang-up (SIGHUP)
// or the end of its input (the descriptor hung up, or reads nothing).
struct TerminalGone {
    bool hang_up;
};
// Gives the terminal back and says why the run ends on standard error; a
// hang-up then ends the process as SIGHUP does. Returns the exit status.
int terminal_end_after_loss(const TerminalGone& gone);

// Refreshes, then waits for a key (throws TerminalGone).
Key terminal_read_key();
// Refreshes, then whether a key can be read at once.
bool terminal_key_waiting();
void terminal_bell();
// The next refresh draws every cell again (after a DOS shell).
void terminal_redraw_all();
