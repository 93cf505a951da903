// The editor's key table and its lookup rule.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

using EditorOperation = void (*)();

enum EditorKeyFlag : uint8_t {
    key_plain = 0,
    key_extended_only = 1 << 0,  // a typed character with this code is typed, not a command
    key_edit_only = 1 << 1,      // refused in view-only mode
};

struct EditorKey {
    uint8_t code;               // scan code of an extended key, or the character code
    EditorOperation operation;  // what the key does
    uint8_t flags;              // EditorKeyFlag bits
    const char* name;           // the key as the user's manual names it
    const char* help;           // what it does, for the manual
};

constexpr int editor_key_count = 19;
// Searched in order; the command index is an entry's position from 1.
extern const EditorKey editor_key_table[editor_key_count];

// The command index of a key (-1: none): the first table entry equal to its
// code (the scan code of an extended key, else the character code), unless
// that entry takes extended keys only and the key is a typed character, or
// the entry edits and the text is only viewed.
int look_up_key(Key key, bool view_only);
