// The symbol file: the assembler's symbols as text, one a line,
//   NAME VALUE
// sorted by name (byte order), VALUE in four hex digits, each line ended
// by LF. quillmor-asm --symbols writes it and quillmor-unit --symbols reads
// it, both through this module. The reader also takes CR LF line ends,
// blanks or tabs between the two words, 1 to 4 digits of either case, and
// skips blank lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SymbolEntry {
    std::string name;
    uint16_t value;
};

// The file's text for `entries`, sorted by name.
std::string symbol_file_text(std::vector<SymbolEntry> entries);

struct SymbolFileError {
    uint32_t line;        // 1 for the first line
    std::string message;  // "expected NAME VALUE, as in 'TICKS 0010'"
};

// Reads the text; on a line it cannot read, returns false with the line
// and the reason in `error` (the caller writes "file:line: error: message").
bool read_symbol_file(const std::string& text, std::vector<SymbolEntry>& entries,
                      SymbolFileError& error);
