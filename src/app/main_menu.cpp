#include "app/main_menu.h"

#include <cstdint>

#include "assembler/assemble_command.h"
#include "core/menu.h"
#include "core/shared_state.h"
#include "editor/editor.h"
#include "editor/view_listing.h"
#include "files/file_commands.h"
#include "files/load_save.h"
#include "files/other_commands.h"
#include "files/recovery_file.h"
#include "link/target_commands.h"
#include "platform/screen.h"
#include "print/print_listing.h"
#include "translate/record_translation.h"

const std::string title_line =
    std::string("QUILLMOR  -  MC68705 DEVELOPMENT SYSTEM  ") + product_version;

namespace {

// The main menu in screen order. A batch run takes LOAD, OTHERS and EXEC.
constexpr MenuEntry main_menu_entries[] = {
    {"[E] EDIT", 'E', start_editor, entry_plain, 0},
    {"[D] DIR", 'D', directory_listing, entry_plain, 0},
    {"[C] CREATE", 'C', create_file, entry_plain, 0},
    {"[V] VISU ASM", 'V', view_listing, entry_plain, 0},
    {"[A] ASSEMBLE", 'A', assemble_command, entry_plain, 0},
    {"[L] LOAD", 'L', load_source, entry_plain, 1},
    {"[R] RENAME", 'R', rename_current_file, entry_plain, 0},
    {"[P] PRINT ASM", 'P', print_listing, entry_plain, 0},
    {"[T] TARGET", 'T', target_command, entry_plain, 0},
    {"[S] SAVE", 'S', save_source_command, entry_plain, 0},
    {"[K] KILL", 'K', kill_file, entry_plain, 0},
    {"[M] SAVE ASM", 'M', save_listing_command, entry_plain, 0},
    {"[Q] QUIT", 'Q', nullptr, entry_quits, 0},
    {"[X] EXEC", 'X', exec_command, entry_plain, 3},
    {"[O] OTHERS", 'O', other_functions_menu, entry_plain, 2},
};

// OTHERS: a batch run takes OBJECT once at each visit.
constexpr MenuEntry other_entries[] = {
    {"[O] OBJECT", 'O', object_translation_menu, entry_plain, 1},
    {"[I] INFO", 'I', system_info, entry_plain, 0},
    {"[P] PATH", 'P', change_path, entry_plain, 0},
    {"[D] DOS", 'D', dos_shell, entry_plain, 0},
};

// OBJECT TRANSLATION FROM: a batch run takes the letter of its switch.
constexpr MenuEntry translation_entries[] = {
    {"[S] S1-S9", 'S', translate_s_records, entry_plain, 0},
    {"[I] INTEL HEX", 'I', translate_intel_hex, entry_plain, 0},
};

constexpr MenuTable main_menu_table = menu_table(main_menu_entries);
constexpr MenuTable other_table = menu_table(other_entries);
constexpr MenuTable translation_table = menu_table(translation_entries);

// The heading of a sub-menu over the ">:" row, then its entries below it.
void show_sub_menu(const char* heading, const MenuTable& menu) {
    console_column(1);
    console_print(heading);
    console_end_row();
    // Back to the heading's row (one up, also when ending it scrolled the screen).
    screen_set_cursor(screen.cursor_row - 1, 1);
    draw_menu(menu);
}

}  // namespace

void main_menu() {
    int batch_step = 0;
    for (;;) {
        console_column(1);
        if (screen.cursor_row == 1) console_set_colour(attribute_bright);
        console_print(title_line);
        console_column(1);
        screen_show_cursor(true);
        console_set_colour(attribute_normal);
        draw_menu(main_menu_table);

        uint8_t code = 0;
        if (shared.batch_mode) {
            code = batch_key(main_menu_table, ++batch_step);
            if (code == 0) shared.batch_mode = false;
        } else {
            code = read_menu_key();
        }
        const MenuEntry* entry = choose_from_menu(code, main_menu_table);
        if (entry != nullptr && (entry->flags & entry_quits) != 0) {
            // QUIT asks nothing, and a changed text is kept all the same.
            keep_discarded_source(shared.current_file_name);
            return;
        }
        run_entry(entry);
    }
}

void other_functions_menu() {
    show_sub_menu("OTHER FUNCTIONS", other_table);
    const uint8_t code = shared.batch_mode ? batch_key(other_table, 1) : read_menu_key();
    run_entry(choose_from_menu(code, other_table));
}

void object_translation_menu() {
    show_sub_menu("OBJECT TRANSLATION FROM", translation_table);
    const uint8_t code =
        shared.batch_mode ? static_cast<uint8_t>(shared.batch_translation_kind) : read_menu_key();
    run_entry(choose_from_menu(code, translation_table));
}
