// The user's analysis of an image, kept in a text file of its own so that a
// new disassembly loses none of it. One entry a line, words separated by
// blanks; ADDR is hexadecimal ("0123", "$123" or "0x123"):
//   NAME ADDR               a name for an address (a symbol file of
//                           quillmor-asm --symbols is read by the symbol
//                           file's own reader, formats/symbol_file.h)
//   code ADDR [LAST]        code starts at ADDR (followed from there); with
//                           LAST, every instruction from ADDR to LAST is code
//   data FIRST LAST         bytes written as FCB, never taken as code
//   text FIRST LAST         bytes written as FCC (FCB where not printable)
//   words FIRST LAST        bytes written as FDB, two a word
//   comment ADDR TEXT...    a comment on the line of ADDR
//   * ...                   a comment of the file itself; empty lines too
// The keywords are lower case, so no name the assembler takes is one. Names
// follow the assembler's rules: 1 to 7 characters, upper-case letters,
// digits and ".", not starting with a digit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class RangeKind : uint8_t { code, data, text, words };

// Where an entry was read: the file's position among those given, its line.
struct AnalysisPlace {
    uint16_t file;
    uint32_t line;
};

struct AnalysisName {
    std::string name;
    uint16_t address;
    AnalysisPlace place;
};

struct AnalysisComment {
    uint16_t address;
    std::string text;
    AnalysisPlace place;
};

struct AnalysisRange {
    RangeKind kind;
    uint16_t first;
    uint16_t last;  // code without LAST: first
    bool whole;     // code with LAST: the range is swept, not only entered
    AnalysisPlace place;
};

struct Analysis {
    std::vector<AnalysisName> names;
    std::vector<AnalysisComment> comments;
    std::vector<AnalysisRange> ranges;
};

struct AnalysisError {
    bool failed;
    AnalysisPlace place;
    std::string message;
};

// Adds the entries of one file's text to `analysis`; the first fault stops
// it. Checks each entry by itself and against the entries already read:
// a name given twice with two addresses, ranges that overlap.
AnalysisError read_analysis(std::string_view text, uint16_t file, Analysis& analysis);

// Whether the assembler takes `name` as a label.
bool is_assembler_name(std::string_view name);
