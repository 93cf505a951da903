// Menus as tables: each row holds what the menu shows, the letter that
// chooses it, the command it runs and its flags. The main menu, its
// sub-menus, PRINT ASM and the editor's menus are all such tables.
#pragma once

#include <cstddef>
#include <cstdint>

using Command = void (*)();

enum MenuEntryFlag : uint8_t {
    entry_plain = 0,
    entry_quits = 1 << 0,      // choosing it ends the menu's loop (QUIT)
    entry_edit_only = 1 << 1,  // refused while a text is only viewed
};

struct MenuEntry {
    const char* text;    // as drawn, "[E] EDIT"; empty when the menu draws its own texts
    char letter;         // the key that chooses it, upper case
    Command command;     // what it runs; nullptr while the command is not part of the build
    uint8_t flags;       // MenuEntryFlag bits
    uint8_t batch_step;  // k: the k-th key a batch run takes in this menu; 0: none
};

struct MenuTable {
    const MenuEntry* entries;
    size_t count;
};
template <size_t count>
constexpr MenuTable menu_table(const MenuEntry (&entries)[count]) {
    return MenuTable{entries, count};
}

// Prints the entries four to a row at columns 1, 20, 40 and 60, starting on
// the row below the cursor, then ">:" with the cursor shown after it.
void draw_menu(const MenuTable& menu);
// The entry whose letter is the key's (upper case compared), or nullptr.
const MenuEntry* choose_from_menu(uint8_t key_code, const MenuTable& menu);
// Runs the entry's command, when there is an entry and it has one.
void run_entry(const MenuEntry* entry);
// The letter of the entry with batch step `step`, or 0 when there is none.
uint8_t batch_key(const MenuTable& menu, int step);
// The code of the next key typed: its character, or 0 for an extended key.
uint8_t read_menu_key();
