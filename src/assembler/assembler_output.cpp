#include "assembler/assembler_output.h"

#include "platform/screen.h"

AssemblerTranscript assembler_transcript;

namespace {

void keep_in_transcript(std::string_view text) {
    if (assembler_transcript.line_count == transcript_capacity) return;
    assembler_transcript.lines[assembler_transcript.line_count++].assign(text);
}

}  // namespace

void clear_transcript() {
    assembler_transcript.line_count = 0;
}

void print_line_at_column_one(std::string_view text) {
    console_column(1);
    print_line_at_cursor(text);
}

void print_line_at_cursor(std::string_view text) {
    console_print(text);
    console_end_row();
    keep_in_transcript(text);
}
