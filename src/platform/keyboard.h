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
// Whether a key can be read at once (the terminal loop of the target link
// reads keys only then).
bool key_waiting();
// The descriptor that becomes readable when the terminal has a key, for
// poll(); -1 in a script session or with no terminal.
int keyboard_descriptor();
// Whether a key of character code `code` has been typed and not yet read,
// behind others or not: every key the terminal (or the script, at the
// clock's time) has is taken in, in order, without waiting, and stays to
// be read.
bool key_typed_ahead(uint8_t code);
// Drops the keys typed ahead, up to and including the first of `code`.
void keyboard_discard_through(uint8_t code);

// The terminal backend attaches its keys when it starts, so that the logic
// reads keys without depending on the terminal library.
struct TerminalKeys {
    Key (*read)();      // waits for a key
    bool (*waiting)();  // whether a key can be read at once
    int descriptor;     // readable when keys arrive
    bool (*typed_ahead)(uint8_t code);    // key_typed_ahead
    void (*discard_through)(uint8_t code);  // keyboard_discard_through
};
void keyboard_attach_terminal(const TerminalKeys& keys);

// A test's key script: keys are taken in order, each when the clock has gone
// `pauses_ms[k]` milliseconds past the reading of the key before it (no
// pause when the list is shorter). When none is left the session ends; a
// session that waits for the target line rather than a key ends once the
// clock has gone `final_pause_ms` past the last key.
struct KeyScriptEnded {};
void keyboard_use_script(const std::vector<Key>& keys, const std::vector<uint32_t>& pauses_ms = {},
                         uint32_t final_pause_ms = 0);
void keyboard_use_terminal();
// Keys left in the script.
size_t keyboard_script_remaining();
// In a script session: the clock time (microseconds) at which the next key
// can be read, or at which the script is over once no key is left;
// UINT64_MAX with no script.
uint64_t keyboard_next_key_microseconds();
// In a script session: no key left and the final pause gone by.
bool keyboard_script_over();
inline Key extended_key(uint8_t scan) {
    return Key{0, scan};
}
inline Key char_key(uint8_t code) {
    return Key{code, 0};
}
