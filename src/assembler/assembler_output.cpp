#include "assembler/assembler_output.h"

#include "assembler/assembler_state.h"

namespace {

void keep_and_show(std::string_view text, bool at_column_one) {
    AssemblerTranscript& transcript = assembler.transcript;
    if (transcript.line_count < transcript_capacity) {
        transcript.lines[transcript.line_count++].assign(text);
    }
    if (assembler.sink != nullptr) assembler.sink->show_line(text, at_column_one);
}

}  // namespace

void print_line_at_column_one(std::string_view text) {
    keep_and_show(text, true);
}

void print_line_at_cursor(std::string_view text) {
    keep_and_show(text, false);
}

void sound_failure_tone() {
    if (assembler.sink != nullptr) assembler.sink->failure_tone();
}
