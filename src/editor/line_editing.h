// Keystrokes on the line under the cursor. Characters change only the edit
// buffer and the cursor row; whole-line keys go through commit_line. None of
// them acts in view-only mode or on a line inside the marked block.
#pragma once

#include <cstdint>

// Whether the line editing keys are refused on the cursor line.
bool editing_refused();

// Inserts a character before the cursor (blanks fill up to a cursor beyond
// the end); nothing when the line already holds 80 characters.
void type_char(uint8_t code);
// A printable key from the key loop: type_char, refused with a message when
// the text is full.
void typed_key(uint8_t code);
// Blanks up to the next tab stop (columns 1, 9, 17, ...).
void insert_tab();
// Backspace: removes the character left of the cursor; lines are never joined.
void delete_char_left();
// Del: removes the character under the cursor; nothing at the end of the line.
void delete_char();
// Enter: commits the line and opens an empty line below it.
void open_line_below();
// Ins: opens an empty line at the cursor, pushing the line down; on a
// modified line it only commits.
void insert_line_above();
// Ctrl+Backspace: removes the cursor line.
void delete_line();
