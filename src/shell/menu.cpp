#include "shell/menu.h"

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "shell/shared_state.h"

void draw_menu(const MenuTable& menu) {
    screen_show_cursor(false);
    for (int k = 0; menu.entry_texts[k][0] != '\0'; ++k) {
        console_tab(20 * (k % 4));
        console_print(menu.entry_texts[k]);
    }
    console_end_row();
    console_print(">:");
    screen_show_cursor(true);
}

void choose_from_menu(uint8_t key_code, const MenuTable& menu) {
    const char typed = key_code >= 'a' && key_code <= 'z' ? static_cast<char>(key_code - 32)
                                                          : static_cast<char>(key_code);
    menu_choice = -1;
    for (int k = 0; menu.letters[k][0] != '\0'; ++k) {
        if (menu.letters[k][0] == typed && menu.letters[k][1] == '\0') {
            menu_choice = k + 1;
            return;
        }
    }
}

uint8_t read_menu_key() {
    return read_key().code;
}
