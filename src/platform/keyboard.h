// The PC keyboard as the logic sees it: a character code, or 0 plus the PC
// scan code for an extended key. Keys come from the terminal or, in tests,
// from a script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ascii.h"

struct Key {
    uint8_t code;  // character code; 0 for an extended key
    uint8_t scan;  // PC scan code of an extended key, else 0
};

// PC scan codes of the extended keys the program uses.
enum ScanCode : uint8_t {
    scan_f1 = 59,
    scan_f2 = 60,
    scan_f3 = 61,
    scan_f4 = 62,
    scan_f5 = 63,
    scan_f6 = 64,
    scan_f7 = 65,
    scan_f8 = 66,
    scan_f9 = 67,
    scan_f10 = 68,
    scan_home = 71,
    scan_up = 72,
    scan_page_up = 73,
    scan_left = 75,
    scan_right = 77,
    scan_end = 79,
    scan_down = 80,
    scan_page_down = 81,
    scan_insert = 82,
    scan_delete = 83,
};

// Character codes with a name.
enum KeyCode : uint8_t {
    key_backspace = byte_bs,
    key_tab = byte_tab,
    key_enter = byte_cr,
    key_escape = byte_esc,
    key_ctrl_backspace = byte_del,
};

// Waits for a key: from the attached terminal, or in a script session from
// the script, where a script that has run out ends the session (throws
// KeyScriptEnded). With neither, every read gives ESC.
Key read_key();

// The terminal backend attaches its key reader when it starts, so that the
// logic reads keys without depending on the terminal library.
using KeyReader = Key (*)();
void keyboard_attach_terminal(KeyReader reader);

// A test's key script: keys are taken in order; when none is left the
// session ends.
struct KeyScriptEnded {};
void keyboard_use_script(const std::vector<Key>& keys);
void keyboard_use_terminal();
// Keys left in the script.
size_t keyboard_script_remaining();
inline Key extended_key(uint8_t scan) {
    return Key{0, scan};
}
inline Key char_key(uint8_t code) {
    return Key{code, 0};
}
