#include "core/menu.h"

#include "base/ascii.h"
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

const MenuEntry* choose_from_menu(uint8_t key_code, const MenuTable& menu) {
    const char typed = static_cast<char>(ascii_upper(key_code));
    for (size_t k = 0; k < menu.count; ++k) {
        if (menu.entries[k].letter == typed) return &menu.entries[k];
    }
    return nullptr;
}

void run_entry(const MenuEntry* entry) {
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
