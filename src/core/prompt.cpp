#include "core/prompt.h"

#include <string>

#include "base/ascii.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

// ESC on a typed field: blank what was typed (at least 20 columns) and start over.
void erase_field(std::string& field, int field_column) {
    const int row = screen.cursor_row;
    screen_set_cursor(row, field_column);
    screen_show_cursor(false);
    const size_t blanks = field.size() > 20 ? field.size() : 20;
    console_print(std::string(blanks, ' '));
    screen_set_cursor(row, field_column);
    screen_show_cursor(true);
    field.clear();
}

}  // namespace

PromptAnswer prompt_input(int max_length) {
    console_print(">:");
    screen_show_cursor(true);
    const int field_column = screen.cursor_column;
    PromptAnswer answer;
    std::string& field = answer.text;
    for (;;) {
        const uint8_t code = read_key().code;
        if (code == key_escape && field.empty()) {
            answer.cancelled = true;
            break;
        }
        if (code >= 32 && code <= 126) {
            if (static_cast<int>(field.size()) < max_length) {
                const char upper = static_cast<char>(ascii_upper(code));
                field.push_back(upper);
                console_print_char(static_cast<uint8_t>(upper));
            }
        } else if (code == key_escape) {
            erase_field(field, field_column);
        } else if (code == key_enter) {
            break;
        }
    }
    return answer;
}
