// The lines an assembly prints: the PASS lines, " TOTAL ERRORS 0" or the two
// lines of a diagnostic, and the failure tone. Each line is kept in the
// transcript of the run and handed to the sink that shows it: the program's
// screen for ASSEMBLE, standard output for quillmor-asm, nothing at all when
// no sink is set.
#pragma once

#include <string>
#include <string_view>

constexpr int transcript_capacity = 4;  // PASS 1, PASS 2, and two diagnostic lines at most

struct AssemblerTranscript {
    std::string lines[transcript_capacity];
    int line_count;
};

extern AssemblerTranscript assembler_transcript;

// Where an assembly's lines and its failure tone go.
struct AssemblerSink {
    // One whole line; at_column_one: it starts at column 1 of the current row
    // (where the menu's prompt stood), else at the cursor.
    void (*show_line)(std::string_view text, bool at_column_one);
    void (*failure_tone)();
};

// The sink of the runs that follow; nullptr keeps the lines in the transcript only.
void assembler_use_sink(const AssemblerSink* sink);

// Empties the transcript.
void clear_transcript();
// A line that starts at column 1 of the cursor's row.
void print_line_at_column_one(std::string_view text);
// A line that starts at the cursor.
void print_line_at_cursor(std::string_view text);
// The failure tone of a diagnostic.
void sound_failure_tone();
