// The mnemonic table: every statement the assembler knows, looked up exactly
// (upper case as written). A mnemonic's 1-based position is its
// `statement_index`: 1..8 the directives, 9..89 the instructions in the order
// of the instruction table of base/instruction_set.h, from which their names
// are taken.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "base/instruction_set.h"

// Statement indexes: the directives, then the first and last instruction; the
// instructions follow the instruction table row for row.
enum StatementIndex : uint8_t {
    statement_end = 1,  // END: ends the pass
    statement_pge = 2,  // PGE: an empty line after this one in the listing
    statement_rmb = 3,  // RMB n: reserve n bytes
    statement_org = 4,  // ORG n: set the location counter
    statement_fcb = 5,  // FCB list: bytes
    statement_fdb = 6,  // FDB list: words, high byte first
    statement_fcc = 7,  // FCC /text/: the bytes of a string
    statement_equ = 8,  // EQU expr: give the label a value
    statement_brset = 9,
    statement_brclr = 10,
    statement_bset = 11,
    statement_bclr = 12,
    first_instruction_index = statement_brset,
    last_instruction_index = 89,
};

struct DirectiveRow {
    StatementIndex index;
    std::string_view name;
};

inline constexpr DirectiveRow directive_table[] = {
    {statement_end, "END"}, {statement_pge, "PGE"}, {statement_rmb, "RMB"}, {statement_org, "ORG"},
    {statement_fcb, "FCB"}, {statement_fdb, "FDB"}, {statement_fcc, "FCC"}, {statement_equ, "EQU"},
};
constexpr int directive_count = static_cast<int>(std::size(directive_table));

constexpr bool directives_follow_indexes() {
    for (int i = 0; i < directive_count; ++i) {
        if (directive_table[i].index != i + 1) return false;
    }
    return directive_count + 1 == first_instruction_index;
}
static_assert(directives_follow_indexes());

// The statement_index of an instruction.
constexpr int statement_of(mc6805::Mnemonic mnemonic) {
    return first_instruction_index + static_cast<int>(mnemonic);
}
static_assert(statement_of(mc6805::Mnemonic::BRSET) == statement_brset);
static_assert(statement_of(mc6805::Mnemonic::BRCLR) == statement_brclr);
static_assert(statement_of(mc6805::Mnemonic::BSET) == statement_bset);
static_assert(statement_of(mc6805::Mnemonic::BCLR) == statement_bclr);
static_assert(statement_of(mc6805::Mnemonic::TST) == last_instruction_index);

constexpr int statement_count = last_instruction_index;  // the directives and the instructions

// mnemonic_table[i] is the name of statement_index i + 1.
constexpr std::array<std::string_view, statement_count> build_mnemonic_table() {
    std::array<std::string_view, statement_count> table{};
    for (const DirectiveRow& row : directive_table) table[row.index - 1] = row.name;
    for (const mc6805::InstructionRow& row : mc6805::instruction_table) {
        table[statement_of(row.mnemonic) - 1] = row.name;
    }
    return table;
}
inline constexpr std::array<std::string_view, statement_count> mnemonic_table =
    build_mnemonic_table();

// A mnemonic as written on a line: 1 to 5 characters.
constexpr size_t mnemonic_text_capacity = 5;
struct MnemonicText {
    char text[mnemonic_text_capacity];
    uint8_t length;
};

// The statement_index of `mnemonic`, or 0 when the table does not hold it.
int find_mnemonic(const MnemonicText& mnemonic);
