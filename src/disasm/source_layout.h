// The lines of a source in the assembler's columns, and what its listing
// takes: a label in column 1, the mnemonic in column 9, the operand in
// column 14 and the comment in column 28 (two blanks after the operand at
// least, which ends an FCB or FDB list), as the examples are written; or
// compact, each field one blank after the last and the comment two; CR LF
// after each line.
#pragma once

#include <cstdint>
#include <string>

struct Layout {
    bool compact;
    bool comments = true;  // compact only: false leaves the comments out
};

void put_line(std::string& out, const Layout& layout, const std::string& label,
              const std::string& mnemonic, const std::string& operand,
              const std::string& comment);

// At least the bytes the listing of `source` takes: 26 columns before a
// statement's operand (12 before a comment line), continuation lines of 79
// columns, CR LF each.
uint32_t listing_bound(const std::string& source);
