#include "files/file_commands.h"

#include "core/file_names.h"
#include "core/products.h"
#include "core/prompt.h"
#include "core/run_notes.h"
#include "core/shared_state.h"
#include "core/source_on_disc.h"
#include "core/status.h"
#include "core/text_store.h"
#include "files/recovery_file.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

constexpr int directory_name_width = 15;
constexpr int directory_entries_per_row = 3;
constexpr int directory_rows_per_page = 4;

// Asks for a name and looks it up in source_path, showing progress. Returns
// false when the user cancelled; `name` is then empty. A pattern name is
// not looked up: it names no file.
bool ask_and_look_up(std::string& name, bool& exists) {
    const PromptAnswer answer = prompt_input(name_prompt_length);
    name.clear();
    if (answer.text.empty()) return false;
    name = normalise_source_name(answer.text);
    show_in_progress();
    FindData found;
    exists = !is_pattern_name(name) && file_find_first(shared.source_path + name, found) == dos_ok;
    return true;
}

// CREATE and RENAME: a name taken on disc is refused, and so is a pattern
// name, as one of a missing file; a free one becomes current_file_name.
// Returns true when the name was taken up.
bool take_new_name(const std::string& name, bool exists) {
    if (is_pattern_name(name)) {
        show_failure(" FILE NOT FOUND");
        return false;
    }
    if (exists) {
        show_failure(" FILE ALREADY EXISTS");
        return false;
    }
    shared.current_file_name = name;
    show_result(" NEW FILE NAME:" + name);
    return true;
}

}  // namespace

std::string directory_display_name(const std::string& name) {
    if (static_cast<int>(name.size()) <= directory_name_width) return name;
    return name.substr(0, directory_name_width - 1) + "~";
}

void create_file() {
    show_command_title("CREATE");
    std::string name;
    bool exists = false;
    if (!ask_and_look_up(name, exists)) return;
    clear_status_line();
    const std::string old_name = shared.current_file_name;
    if (!take_new_name(name, exists)) return;
    keep_discarded_source(old_name);
    make_empty(source_buffer);
    note_source_on_disc();
    discard_products();
}

void rename_current_file() {
    console_column(1);
    console_print("RENAME CURRENT FILE " + shared.current_file_name);
    console_end_row();
    std::string name;
    bool exists = false;
    if (!ask_and_look_up(name, exists)) return;
    console_column(1);
    console_print(std::string(30, ' '));
    console_column(1);
    take_new_name(name, exists);
}

void kill_file() {
    show_command_title("KILL FILE ON DISC");
    std::string name;
    bool exists = false;
    if (!ask_and_look_up(name, exists)) return;
    clear_status_line();
    if (!exists) {
        show_failure(" FILE NOT FOUND");
        return;
    }
    clear_status_line();
    console_print("KILL FILE " + name + " ON DISC");
    console_end_row();
    console_print("CONFIRM");
    console_end_row();
    console_print(">:");
    screen_show_cursor(true);
    if (read_key().code != key_enter) return;

    const int error = file_delete(shared.source_path + name);
    if (error == dos_ok) {
        show_result(" " + name + " KILLED");
    } else {
        note_failure("KILL " + name + " (" + host_path_of(shared.source_path + name) + ")",
                     error == dos_access_denied   ? "the file or its directory is not writable by you"
                     : error == dos_write_protected ? "the disc is read-only"
                                                    : "the file could not be deleted");
        show_failure(error == dos_access_denied || error == dos_write_protected
                         ? " DISC WRITE PROTECTED"
                         : " WRITE ERROR");
    }
}

void directory_listing() {
    const std::string pattern = shared.source_path + "*.SRC";
    show_command_title("DIRECTORY");
    FindData found;
    if (file_find_first(pattern, found) != dos_ok) {
        show_result(" NO FILES *.SRC");
        return;
    }
    int place = 0;      // entry's place in its row
    int full_rows = 0;  // rows completed on this page
    for (;;) {
        console_column(25 * place + 2);
        console_print(directory_display_name(found.name));
        console_column(25 * place + 17);
        console_print(report_number(found.size));
        const bool more = file_find_next(found) == dos_ok;
        if (++place == directory_entries_per_row) {
            place = 0;
            console_end_row();
            if (++full_rows == directory_rows_per_page && more) {
                full_rows = 0;
                console_print("CONTINUE...");
                console_end_row();
                console_print(">:");
                screen_show_cursor(true);
                const uint8_t code = wait_for_enter_or_escape();
                screen_show_cursor(false);
                if (code == key_escape) return;
                console_column(1);
                console_print(" ");
                console_column(1);
            }
        }
        if (!more) break;
    }
    if (place != 0) console_end_row();
}
