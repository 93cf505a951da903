#include "core/menu.h"

#include "base/ascii.h"
#include "core/shared_state.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {
constexpr int menu_column_width = 20;
constexpr int entries_per_row = 4;
}  // namespace

void draw_menu(const MenuTable& menu) {
    screen_show_cursor(false);
    for (size_t k = 0; k < menu.count; ++k) {
        console_tab(menu_column_width * static_cast<int>(k % entries_per_row));
        console_print(menu.entries[k].text);
    }
    console_end_row();
    console_print(">:");
    screen_show_cursor(true);
}

void choose_from_menu(uint8_t key_code, const MenuTable& menu) {
    const char typed = static_cast<char>(ascii_upper(key_code));
    menu_choice = -1;
    for (size_t k = 0; k < menu.count; ++k) {
        if (menu.entries[k].letter == typed) {
            menu_choice = static_cast<int>(k) + 1;
            return;
        }
    }
}

const MenuEntry* chosen_entry(const MenuTable& menu) {
    if (menu_choice < 1 || static_cast<size_t>(menu_choice) > menu.count) return nullptr;
    return &menu.entries[menu_choice - 1];
}

void run_chosen_entry(const MenuTable& menu) {
    const MenuEntry* entry = chosen_entry(menu);
    if (entry != nullptr && entry->command != nullptr) entry->command();
}

uint8_t batch_key(const MenuTable& menu, int step) {
    for (size_t k = 0; k < menu.count; ++k) {
        if (menu.entries[k].batch_step == step) return static_cast<uint8_t>(menu.entries[k].letter);
    }
    return 0;
}

uint8_t read_menu_key() {
    return read_key().code;
}
