// The lines ASSEMBLE prints on the screen: the PASS lines, " TOTAL ERRORS 0"
// or the two lines of a diagnostic. Each is also kept in the transcript of
// the run, which quillmor-asm writes to its standard output.
#pragma once

#include <string>
#include <string_view>

constexpr int transcript_capacity = 4;  // PASS 1, PASS 2, and two diagnostic lines at most

struct AssemblerTranscript {
    std::string lines[transcript_capacity];
    int line_count;
};

extern AssemblerTranscript assembler_transcript;

// Empties the transcript.
void clear_transcript();
// Prints `text` at column 1 of the cursor's row and ends the row.
void print_line_at_column_one(std::string_view text);
// Prints `text` at the cursor and ends the row.
void print_line_at_cursor(std::string_view text);
