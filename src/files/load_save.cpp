#include "files/load_save.h"

#include <vector>

#include "core/file_names.h"
#include "core/products.h"
#include "core/prompt.h"
#include "core/run_notes.h"
#include "core/shared_state.h"
#include "core/source_on_disc.h"
#include "core/status.h"
#include "core/text_file.h"
#include "files/recovery_file.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

void install_loaded_text(const uint8_t* loaded, uint32_t length) {
    set_text_length(source_buffer, length);
    write_text(source_buffer, text_start(), loaded, length);
}

// A LOAD that fails keeps the old name and text and ends a batch run.
void load_failed(const std::string& old_name, const char* message) {
    shared.current_file_name = old_name;
    shared.batch_mode = false;
    clear_status_line();
    show_failure(message);
}

// The reason of a LOAD that failed other than for a missing file, for the
// line after the run.
void note_load_failure(const std::string& name, TextReadResult result) {
    const char* reason = result == TextReadResult::too_large     ? "over 80000 bytes"
                         : result == TextReadResult::open_failed ? "the file cannot be opened (is it readable by you?)"
                         : result == TextReadResult::find_failed ? "the directory cannot be searched"
                         : result == TextReadResult::read_failed ? "a read failed or came back short"
                                                                 : nullptr;
    if (reason == nullptr) return;
    note_failure("LOAD " + name + " (" + host_path_of(shared.source_path + name) + ")", reason);
}

// --- save ---

// The overwrite question; true when the user confirmed with Enter.
bool confirm_overwrite() {
    show_failure("FILE ALREADY EXISTS");
    console_print("CONFIRM >:");
    screen_show_cursor(true);
    if (wait_for_enter_or_escape() == key_escape) {
        console_column(1);
        screen_show_cursor(false);
        console_print(std::string(30, ' '));
        return false;
    }
    show_in_progress();
    return true;
}

}  // namespace

void load_source() {
    show_command_title("LOAD");
    const std::string old_name = shared.current_file_name;
    const std::string name =
        shared.batch_mode ? shared.batch_file_name : prompt_input(name_prompt_length).text;
    show_in_progress();
    if (name.empty()) return;

    shared.current_file_name = normalise_source_name(name);
    if (is_pattern_name(shared.current_file_name)) {
        load_failed(old_name, " FILE NOT FOUND");
        return;
    }
    // The file is read here first, so that a failed read leaves the old text whole.
    std::vector<uint8_t> staging(load_size_limit);
    uint32_t length = 0;
    const TextReadResult result = read_text_file(shared.source_path + shared.current_file_name,
                                                 staging.data(), load_size_limit, length);
    if (result != TextReadResult::read) {
        note_load_failure(shared.current_file_name, result);
        load_failed(old_name, result == TextReadResult::not_found   ? " FILE NOT FOUND"
                              : result == TextReadResult::too_large ? " FILE TOO LARGE"
                                                                    : " READ ERROR");
        return;
    }
    keep_discarded_source(old_name);
    install_loaded_text(staging.data(), length);
    note_source_on_disc();
    discard_products();
    clear_status_line();
    show_result(" " + shared.current_file_name + " LOADED");
}

void save_text(SaveMode mode) {
    show_command_title("SAVE");
    const bool source = mode == SaveMode::save_source;
    const TextStore& store = source ? source_buffer : listing_buffer;
    const std::string name = source ? shared.current_file_name : listing_file_name();
    if (store.length == 0 || name.empty()) {
        clear_status_line();
        show_failure(" NOTHING TO SAVE");
        return;
    }
    show_in_progress();
    const std::string full_name = (source ? shared.source_path : shared.listing_path) + name;
    FindData found;
    if (file_find_first(full_name, found) == dos_ok && !confirm_overwrite()) return;

    const TextFileResult result =
        write_text_file(full_name, text_pieces(store, text_start(), store.length));
    if (result != TextFileResult::written) {
        note_failure("SAVE " + name + " (" + host_path_of(full_name) + ")",
                     write_failure_reason(result));
        clear_status_line();
        show_failure(write_failure_message(result, name));
        return;
    }
    if (source) note_source_on_disc();
    console_column(1);
    console_print(std::string(79, ' '));
    show_result(" " + name + " SAVED");
}

void save_source_command() {
    save_text(SaveMode::save_source);
}
void save_listing_command() {
    save_text(SaveMode::save_listing);
}
