#include "editor/header_row.h"

#include <cstring>

#include "core/file_names.h"
#include "core/prompt.h"
#include "core/shared_state.h"
#include "core/status.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

const char editor_key_help[] = "[CTRL] [L]LABELS  [S]BLK.START  [E]BLK.END  [B]BLOCK  [P]IMPORT";
const char view_key_help[] = "[CTRL] [L]LABELS";
constexpr int name_field_width = 15;  // the help follows the quoted name and these blanks

// Appends text to the row being built, never past column 80.
void append(char* row, int& used, const char* text, size_t count) {
    for (size_t k = 0; k < count && used < screen_columns; ++k) row[used++] = text[k];
}

}  // namespace

void write_editor_header() {
    char row[screen_columns];
    int used = 0;
    const std::string& name = shared.current_file_name;
    const std::string shown = editor.view.view_only ? listing_name_of(name) : name;
    append(row, used, "\"", 1);
    append(row, used, shown.data(), shown.size());
    append(row, used, "\"", 1);
    for (size_t k = name.size(); k < static_cast<size_t>(name_field_width); ++k) {
        append(row, used, " ", 1);
    }
    const char* help = editor.view.view_only ? view_key_help : editor_key_help;
    append(row, used, help, std::strlen(help));
    while (used < screen_columns) row[used++] = ' ';
    for (int c = 1; c <= screen_columns; ++c) {
        screen_put_cell(header_row, c, static_cast<uint8_t>(row[c - 1]), attribute_bright);
    }
}

void header_text_at(int column, const char* text, uint8_t attribute) {
    for (int k = 0; text[k] != '\0' && column + k <= screen_columns; ++k) {
        screen_put_cell(header_row, column + k, static_cast<uint8_t>(text[k]), attribute);
    }
}

void header_message(const char* text, uint8_t attribute) {
    header_text_at(header_message_column, text, attribute);
    for (int c = header_message_column + static_cast<int>(std::strlen(text)); c <= screen_columns;
         ++c) {
        screen_put_cell(header_row, c, ' ', attribute_normal);
    }
}

std::string header_question(const char* question, int prompt_column) {
    show_window();
    screen_show_cursor(false);
    header_message(question, attribute_bright);
    console_set_colour(attribute_normal);
    screen_set_cursor(header_row, prompt_column);
    set_normal_cursor();
    screen_show_cursor(true);
    const PromptAnswer answer = prompt_input(name_prompt_length);
    screen_show_cursor(false);
    set_block_cursor();
    return answer.text;
}

void header_failure(const char* message) {
    show_window();
    error_beep();
    header_message(message, attribute_normal);
    screen_show_cursor(false);
    wait_for_enter();
}

void restore_header() {
    write_editor_header();
    console_set_colour(attribute_normal);
    place_cursor();
}
