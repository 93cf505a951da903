#include "shell/main_menu.h"

#include <cstdint>
#include <iterator>

#include "editor/editor.h"
#include "editor/view_listing.h"
#include "platform/screen.h"
#include "shell/commands.h"
#include "shell/menu.h"
#include "shell/shared_state.h"

const char* const title_line = "QUILLMOR  -  MC68705 DEVELOPMENT SYSTEM  XV1.3";

namespace {

using Command = void (*)();

// The main menu, in screen order; each row pairs an entry with its letter and
// command (nullptr: the command is not part of this build yet).
const char* const main_menu_texts[] = {"[E] EDIT",     "[D] DIR",  "[C] CREATE", "[V] VISU ASM",
                                       "[A] ASSEMBLE", "[L] LOAD", "[R] RENAME", "[P] PRINT ASM",
                                       "[T] TARGET",   "[S] SAVE", "[K] KILL",   "[M] SAVE ASM",
                                       "[Q] QUIT",     "[X] EXEC", "[O] OTHERS", ""};
const char* const main_menu_letters[] = {"E", "D", "C", "V", "A", "L", "R", "P",
                                         "T", "S", "K", "M", "Q", "X", "O", ""};
const Command main_menu_commands[] = {
    start_editor,          // EDIT
    directory_listing,     // DIR
    create_file,           // CREATE
    view_listing,          // VISU ASM
    assemble_command,      // ASSEMBLE
    load_source,           // LOAD
    rename_current_file,   // RENAME
    nullptr,               // PRINT ASM
    nullptr,               // TARGET
    save_source_command,   // SAVE
    kill_file,             // KILL
    save_listing_command,  // SAVE ASM
    nullptr,               // QUIT: ends the loop
    nullptr,               // EXEC
    other_functions_menu,  // OTHERS
};
static_assert(std::size(main_menu_texts) == std::size(main_menu_commands) + 1);
static_assert(std::size(main_menu_letters) == std::size(main_menu_texts));
constexpr int quit_choice = 13;

const char* const other_texts[] = {"[O] OBJECT", "[I] INFO", "[P] PATH", "[D] DOS", ""};
const char* const other_letters[] = {"O", "I", "P", "D", ""};
const Command other_commands[] = {object_translation_menu, system_info, change_path, dos_shell};
static_assert(std::size(other_texts) == std::size(other_commands) + 1);

const char* const translation_texts[] = {"[S] S1-S9", "[I] INTEL HEX", ""};
const char* const translation_letters[] = {"S", "I", ""};
const Command translation_commands[] = {
    translate_s_records,  // S1-S9
    translate_intel_hex,  // INTEL HEX
};
static_assert(std::size(translation_texts) == std::size(translation_commands) + 1);

const MenuTable main_menu_table{main_menu_texts, main_menu_letters};
const MenuTable other_table{other_texts, other_letters};
const MenuTable translation_table{translation_texts, translation_letters};

// The keys the main menu takes in a batch run, one per visit, then 0.
const uint8_t main_batch_keys[] = {'L', 'O', 'X', 0};

void run_choice(const Command* commands, int count) {
    if (menu_choice >= 1 && menu_choice <= count && commands[menu_choice - 1] != nullptr) {
        commands[menu_choice - 1]();
    }
}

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
    size_t batch_position = 0;
    for (;;) {
        console_column(1);
        if (screen.cursor_row == 1) console_set_colour(attribute_bright);
        console_print(title_line);
        console_column(1);
        screen_show_cursor(true);
        console_set_colour(attribute_normal);
        draw_menu(main_menu_table);

        uint8_t code = 0;
        if (batch_mode) {
            code = main_batch_keys[batch_position];
            if (code == 0) {
                batch_mode = false;
            } else {
                ++batch_position;
            }
        } else {
            code = read_menu_key();
        }
        choose_from_menu(code, main_menu_table);
        run_choice(main_menu_commands, static_cast<int>(std::size(main_menu_commands)));
        if (menu_choice == quit_choice) return;
    }
}

void other_functions_menu() {
    show_sub_menu("OTHER FUNCTIONS", other_table);
    // A visit takes the batch key "O" once; at the end mark the code 0.
    const uint8_t code = batch_mode ? 'O' : read_menu_key();
    choose_from_menu(code, other_table);
    run_choice(other_commands, static_cast<int>(std::size(other_commands)));
}

void object_translation_menu() {
    show_sub_menu("OBJECT TRANSLATION FROM", translation_table);
    const uint8_t code =
        batch_mode ? static_cast<uint8_t>(batch_translation_kind) : read_menu_key();
    choose_from_menu(code, translation_table);
    run_choice(translation_commands, static_cast<int>(std::size(translation_commands)));
}
