#include "files/other_commands.h"

#include <string>

#include "core/products.h"
#include "core/prompt.h"
#include "core/shared_state.h"
#include "core/status.h"
#include "core/text_store.h"
#include "platform/command_interpreter.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

constexpr size_t capacity_width = 6;  // the widest stated capacity, 120000

// " BYTE(S) (MAX" and the capacity right-aligned in six columns.
std::string capacity_text(uint32_t capacity) {
    std::string digits = std::to_string(capacity);
    if (digits.size() < capacity_width) digits.insert(0, capacity_width - digits.size(), ' ');
    return " BYTE(S) (MAX " + digits + ")";
}

// A number with its sign place, then blanks up to `column`. A number that
// reaches the column goes without its trailing blank (the text after it
// starts with one), so that the columns and the rows hold for every size up
// to the capacities.
void print_number_up_to(uint32_t value, int column) {
    console_print(" " + std::to_string(value));
    if (screen.cursor_column < column) console_tab(column);
}

void report_row(const char* heading, uint32_t bytes, const char* bytes_text, bool with_lines,
                uint32_t lines) {
    console_column(1);
    console_print(heading);
    print_number_up_to(bytes, 19);
    console_print(bytes_text);
    if (with_lines) {
        console_tab(40);
        print_number_up_to(lines, 47);
        console_print(" LINE(S)");
    }
    console_end_row();
}

}  // namespace

void change_path() {
    size_t answer_width = 0;  // the ">:" and the answer on the row the menu takes again
    for (;;) {
        console_column(1);
        if (answer_width > 0) {
            console_print(std::string(answer_width, ' '));
            console_column(1);
            answer_width = 0;
        }
        console_print("CHANGE PATH");
        console_end_row();
        console_print("[S] SRC  " + shared.source_path);
        console_end_row();
        console_print("[A] ASM  " + shared.listing_path);
        console_end_row();
        screen_show_cursor(true);
        console_print(">:");
        const uint8_t code = read_key().code;
        screen_show_cursor(false);
        if (code == 'S' || code == 'A') {
            console_column(1);
            console_print(code == 'S' ? "NEW SRC PATH" : "NEW ASM PATH");
            console_end_row();
            std::string path = prompt_input(path_prompt_length).text;
            answer_width = 2 + path.size();
            if (!path.empty()) {
                if (path.back() != '\\') path += '\\';
                (code == 'S' ? shared.source_path : shared.listing_path) = path;
            }
        }
        if (code == key_escape) return;
        console_column(1);
    }
}

void system_info() {
    console_column(1);
    console_print("SYSTEM INFO");
    console_end_row();
    console_column(1);
    show_in_progress();
    const uint32_t source_lines = count_lines(source_buffer);
    console_column(1);
    console_print(std::string(" QUILLMOR-") + product_version);
    console_end_row();
    report_row(" SRC FILE :", source_buffer.length, capacity_text(source_capacity).c_str(), true,
               source_lines);
    report_row(" ASM FILE :", listing_buffer.length, capacity_text(listing_capacity).c_str(), true,
               products.listing_line_count);
    report_row(" OBJ FILE :", products.object_data_byte_count, " BYTE(S)", false, 0);
}

void dos_shell() {
    console_column(1);
    const char* const title = "DOS SHELL    (TYPE EXIT TO RETURN)";
    console_print(title);
    console_end_row();
    run_command_interpreter();
    screen_clear();
}
