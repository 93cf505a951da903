// Menu primitives shared by the main menu, its sub-menus, PRINT ASM and the
// editor's menus.
#pragma once

#include <cstdint>

// Entry texts and their letters, two lists in the same order, each ended by
// an empty text.
struct MenuTable {
    const char* const* entry_texts;
    const char* const* letters;
};

// Prints the entries four to a row at columns 1, 20, 40 and 60, starting on
// the row below the cursor, then ">:" with the cursor shown after it.
void draw_menu(const MenuTable& menu);
// Sets menu_choice to the 1-based position of the key's letter (upper case
// compared), or to -1.
void choose_from_menu(uint8_t key_code, const MenuTable& menu);
// The code of the next key typed: its character, or 0 for an extended key.
uint8_t read_menu_key();
