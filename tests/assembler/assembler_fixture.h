// Helpers for the assembler tests: put a text into the source store, run
// ASSEMBLE on it, and read back the products and the printed lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/assembler_state.h"

// Source text with "\n" written for each CR LF, as the fixtures are typed.
std::string crlf(std::string_view lines);

void load_source(std::string_view text);

struct AssemblyRun {
    bool ok;                         // " TOTAL ERRORS 0"
    int error_code;                  // the code shown; -1 when ok
    int error_pass;                  // 1 or 2; 0 when ok
    std::vector<std::string> lines;  // what ASSEMBLE printed, one entry a line
    std::string diagnostic_line;     // the first diagnostic line without its leading blank
    SymbolTable symbol_table;        // the symbols the run left
};

// Assembles `text` (already in CR LF form) from a cleared screen.
AssemblyRun assemble_text(std::string_view text);

std::string listing_text();
std::string object_stream();
// The data bytes of the object stream, records left out.
std::vector<uint8_t> object_data();
std::string hex_bytes(const std::vector<uint8_t>& bytes);
