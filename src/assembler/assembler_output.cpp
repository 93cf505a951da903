#include "assembler/assembler_output.h"

AssemblerTranscript assembler_transcript;

namespace {

const AssemblerSink* current_sink = nullptr;

void keep_and_show(std::string_view text, bool at_column_one) {
    if (assembler_transcript.line_count < transcript_capacity) {
        assembler_transcript.lines[assembler_transcript.line_count++].assign(text);
    }
    if (current_sink != nullptr) current_sink->show_line(text, at_column_one);
}

}  // namespace

void assembler_use_sink(const AssemblerSink* sink) {
    current_sink = sink;
}

void clear_transcript() {
    assembler_transcript.line_count = 0;
}

void print_line_at_column_one(std::string_view text) {
    keep_and_show(text, true);
}

void print_line_at_cursor(std::string_view text) {
    keep_and_show(text, false);
}

void sound_failure_tone() {
    if (current_sink != nullptr) current_sink->failure_tone();
}
