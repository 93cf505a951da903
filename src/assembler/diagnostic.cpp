#include "assembler/diagnostic.h"

#include <string_view>

#include "assembler/assembler_output.h"
#include "assembler/assembler_state.h"
#include "assembler/messages.h"
#include "core/products.h"

namespace {

constexpr char error_prefix[] = " ERROR: ";

bool all_blank(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (text[i] != ' ') return false;
    }
    return true;
}

}  // namespace

int diagnostic_line_text(char (&out)[diagnostic_line_limit]) {
    TextPos pos = assembler.error_mark.error_line_position;
    int length = 0;
    while (length < diagnostic_line_limit && !at_text_end(run_source(), pos)) {
        uint8_t c = byte_at(run_source(), pos);
        if (c < 0x20 || c > 0x7E) break;
        out[length++] = static_cast<char>(c);
        step_forward(pos);
    }
    return length;
}

bool report_error(uint8_t code) {
    char line[diagnostic_line_limit];
    int line_length = diagnostic_line_text(line);
    if (all_blank(line, line_length)) code = error_no_end_or_empty_line;
    sound_failure_tone();

    char shown[1 + diagnostic_line_limit];
    shown[0] = ' ';
    for (int i = 0; i < line_length; ++i) shown[1 + i] = line[i];
    print_line_at_cursor(std::string_view(shown, 1 + line_length));

    char message[displayed_message_capacity];
    int message_length = displayed_message(code, message);
    char error_line[sizeof error_prefix - 1 + displayed_message_capacity];
    std::string_view prefix(error_prefix, sizeof error_prefix - 1);
    prefix.copy(error_line, prefix.size());
    for (int i = 0; i < message_length; ++i) error_line[prefix.size() + i] = message[i];
    print_line_at_cursor(std::string_view(error_line, prefix.size() + message_length));

    assembler.error_code = code;
    assembler.error_mark.error_flag = true;
    return false;
}
