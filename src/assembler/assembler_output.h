// The lines an assembly prints: the PASS lines, " TOTAL ERRORS 0" or the two
// lines of a diagnostic, and the failure tone. Each line is kept in the
// transcript of the run and handed to the run's sink that shows it: the
// program's screen for ASSEMBLE, standard output for quillmor-asm, nothing at
// all when the run has no sink.
#pragma once

#include <string_view>

// Where an assembly's lines and its failure tone go.
struct AssemblerSink {
    // One whole line; at_column_one: it starts at column 1 of the current row
    // (where the menu's prompt stood), else at the cursor.
    void (*show_line)(std::string_view text, bool at_column_one);
    void (*failure_tone)();
};
// A line that starts at column 1 of the cursor's row.
void print_line_at_column_one(std::string_view text);
// A line that starts at the cursor.
void print_line_at_cursor(std::string_view text);
// The failure tone of a diagnostic.
void sound_failure_tone();
