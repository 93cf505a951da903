// The editor's key table and its lookup rules.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

using EditorOperation = void (*)();

struct EditorKey {
    uint8_t code;               // scan code (movement keys) or character code; 0 ends the table
    EditorOperation operation;  // what the key does
};

// Searched in order; the command index is an entry's position from 1.
extern const EditorKey editor_key_table[20];

// Command indexes with a rule of their own.
constexpr int last_movement_index = 10;  // 1..10 need an extended key
constexpr int first_editing_index = 9;   // from here on refused in view-only mode ...
constexpr int labels_index = 15;         // ... except the label search

// The command index of a key (-1: none): the first table entry equal to its
// code (the scan code of an extended key, else the character code), unless
// the entry is a movement key typed as a letter, or refused in view-only mode.
int look_up_key(Key key, bool view_only);
