// Which of the two bytes ^H (0x08) and DEL (0x7F) is the key labelled
// Backspace, and so which is Ctrl+Backspace. The terminal's erase character
// (stty erase) is what the terminal really sends for Backspace; the
// description's kbs can be wrong for it (PuTTY's setting, xterm's
// backarrowKey, both under TERM=xterm), and then a press would remove the
// line. So the erase character wins, and kbs counts only when the erase
// character is neither byte.
#pragma once

#include <cstdint>

struct BackspaceBytes {
    uint8_t backspace;       // read as the PC's Backspace (8)
    uint8_t ctrl_backspace;  // read as the PC's Ctrl+Backspace (127)
};

// `erase_character` is the terminal's erase character and
// `description_byte` the description's kbs when it is one byte; either is
// -1 when unknown. Without either being ^H or DEL, Backspace is DEL.
BackspaceBytes backspace_bytes(int erase_character, int description_byte);
