#include "text/load_save.h"

#include "assembler/products.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "shell/prompt.h"
#include "shell/shared_state.h"
#include "shell/status.h"

namespace {

// A file is read here first, so that a failed read leaves the old text whole.
uint8_t load_staging[load_size_limit];

constexpr int header_message_column = 17;  // block save messages on the editor's header row

void status_failure(const char* message) {
    clear_status_line();
    console_print(message);
    console_end_row();
    error_beep();
}

// Reads the whole file in at most two transfers, one per storage block.
int read_file_staged(FileHandle& handle, uint32_t length) {
    uint32_t first = length < block1_size ? length : block1_size;
    uint32_t got = 0;
    int error = file_read(handle, load_staging, first, got);
    if (error != dos_ok || got != first) return error != dos_ok ? error : dos_general_failure;
    if (length > first) {
        error = file_read(handle, load_staging + first, length - first, got);
        if (error != dos_ok || got != length - first) {
            return error != dos_ok ? error : dos_general_failure;
        }
    }
    return dos_ok;
}

void install_loaded_text(uint32_t length) {
    set_text_length(source_buffer, length);
    write_text(source_buffer, 0, load_staging, length);
}

// A LOAD that fails keeps the old name and text and ends a batch run.
void load_failed(const std::string& old_name, const char* message) {
    current_file_name = old_name;
    batch_mode = false;
    status_failure(message);
}

// --- save ---

struct SavePlan {
    std::string name;
    std::string directory;
    const uint8_t* piece1 = nullptr;
    uint32_t piece1_count = 0;
    const uint8_t* piece2 = nullptr;
    uint32_t piece2_count = 0;
};

SavePlan plan_save(SaveMode mode, TextPos block_start, TextPos block_end) {
    SavePlan plan;
    if (mode == SaveMode::save_block) {
        plan.name = prompt_answer;
        plan.directory = source_path;
        if (block_start.block == block_end.block) {
            plan.piece1 = byte_ptr(source_buffer, block_start);
            plan.piece1_count = block_end.offset >= block_start.offset
                                    ? block_end.offset - block_start.offset + 1u
                                    : 0u;
        } else {
            plan.piece1 = byte_ptr(source_buffer, block_start);
            plan.piece1_count = source_buffer.end1 - block_start.offset;
            plan.piece2 = source_buffer.block2;
            plan.piece2_count = block_end.offset + 1u;
        }
        return plan;
    }
    const TextStore& store = mode == SaveMode::save_source ? source_buffer : listing_buffer;
    plan.name = mode == SaveMode::save_source ? current_file_name : listing_file_name();
    plan.directory = mode == SaveMode::save_source ? source_path : listing_path;
    plan.piece1 = store.block1;
    plan.piece1_count = store.end1;
    plan.piece2 = store.block2;
    plan.piece2_count = store.end2;
    return plan;
}

// The editor's header row from column 17: blanked to column 79, then a text.
void header_message(const char* text) {
    screen_set_cursor(1, header_message_column);
    console_print(std::string(79 - header_message_column + 1, ' '));
    screen_set_cursor(1, header_message_column);
    console_print(text);
}

void header_in_progress() {
    screen_set_cursor(1, header_message_column);
    console_print("IN PROGRESS...");
    console_print(std::string(79 - (header_message_column + 14) + 1, ' '));
}

// The overwrite question; true when the user confirmed with Enter.
bool confirm_overwrite(SaveMode mode) {
    if (mode != SaveMode::save_block) {
        error_beep();
        console_column(1);
        console_print("FILE ALREADY EXISTS");
        console_end_row();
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
    screen_set_cursor(1, header_message_column);
    console_print("FILE ALREADY EXISTS    CONFIRM  >:");
    screen_set_cursor_shape(cursor_start_line, cursor_end_line);
    screen_show_cursor(true);
    const uint8_t answer = wait_for_enter_or_escape();
    screen_set_cursor_shape(0, cursor_end_line);
    if (answer == key_escape) return false;
    screen_show_cursor(false);
    header_in_progress();
    return true;
}

// A failure of the save: on the status row, or on the header row with a
// wait for Enter in the block save.
void save_failure(SaveMode mode, const std::string& text_with_blank) {
    error_beep();
    if (mode != SaveMode::save_block) {
        clear_status_line();
        console_print(text_with_blank);
        console_end_row();
        return;
    }
    header_message(text_with_blank.c_str());
    wait_for_enter();
}

}  // namespace

std::string normalise_source_name(const std::string& typed_name) {
    if (typed_name.size() >= 4 && typed_name.compare(typed_name.size() - 4, 4, ".SRC") == 0) {
        return typed_name;
    }
    return typed_name + ".SRC";
}

std::string listing_file_name() {
    if (current_file_name.empty()) return std::string();
    const size_t keep = current_file_name.size() >= 4 ? current_file_name.size() - 4 : 0;
    return current_file_name.substr(0, keep) + ".ASM";
}

void load_source() {
    show_command_title("LOAD");
    const std::string old_name = current_file_name;
    if (!batch_mode) prompt_input();
    show_in_progress();
    if (prompt_answer.empty()) return;

    current_file_name = normalise_source_name(prompt_answer);
    const std::string full_name = source_path + current_file_name;
    FindData found;
    const int find_error = file_find_first(full_name, found);
    if (find_error != dos_ok) {
        load_failed(old_name, find_error == dos_no_more_files ? " FILE NOT FOUND" : " READ ERROR");
        return;
    }
    FileHandle handle;
    uint64_t size = 0;
    if (file_open_read(full_name, handle, size) != dos_ok) {
        load_failed(old_name, " READ ERROR");
        return;
    }
    if (size > load_size_limit) {
        file_close(handle);
        load_failed(old_name, " FILE TOO LARGE");
        return;
    }
    const uint32_t length = static_cast<uint32_t>(size);
    const int read_error = read_file_staged(handle, length);
    file_close(handle);
    if (read_error != dos_ok) {
        load_failed(old_name, " READ ERROR");
        return;
    }
    install_loaded_text(length);
    discard_products();
    clear_status_line();
    console_print(" " + current_file_name + " LOADED");
    console_end_row();
}

void save_text(SaveMode mode, TextPos block_start, TextPos block_end) {
    if (mode != SaveMode::save_block) show_command_title("SAVE");
    const SavePlan plan = plan_save(mode, block_start, block_end);
    if (plan.piece1_count + plan.piece2_count == 0 || plan.name.empty()) {
        if (mode != SaveMode::save_block) status_failure(" NOTHING TO SAVE");
        return;
    }
    if (mode != SaveMode::save_block) {
        show_in_progress();
    } else {
        header_in_progress();
    }

    const std::string full_name = plan.directory + plan.name;
    FindData found;
    if (file_find_first(full_name, found) == dos_ok && !confirm_overwrite(mode)) return;

    FileHandle handle;
    const int create_error = file_create(full_name, handle);
    if (create_error != dos_ok) {
        const std::string blank = mode == SaveMode::save_block ? "" : " ";
        save_failure(mode, create_error == dos_access_denied
                               ? blank + "UNABLE TO OPEN FILE " + plan.name
                               : blank + "DISC WRITE PROTECTED");
        return;
    }

    uint32_t asked = plan.piece1_count;
    uint32_t written = 0;
    int write_error = file_write(handle, plan.piece1, plan.piece1_count, written);
    if (write_error == dos_ok && plan.piece2_count > 0 && written > 0 && written == asked) {
        asked = plan.piece2_count;
        write_error = file_write(handle, plan.piece2, plan.piece2_count, written);
    }
    if (write_error != dos_ok) {
        // The old file stays as it was; the partial new one is removed.
        file_discard(handle);
        save_failure(mode, " WRITE ERROR");
        return;
    }
    if (written < asked) {
        file_discard(handle);
        save_failure(mode, " DISC FULL");
        return;
    }
    if (file_close(handle) != dos_ok) {
        save_failure(mode, " WRITE ERROR");
        return;
    }
    if (mode != SaveMode::save_block) {
        console_column(1);
        console_print(std::string(79, ' '));
        console_column(1);
        console_print(" " + plan.name + " SAVED");
        console_end_row();
    }
}

void save_source_command() {
    save_text(SaveMode::save_source);
}
void save_listing_command() {
    save_text(SaveMode::save_listing);
}
