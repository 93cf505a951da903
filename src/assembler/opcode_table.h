// The opcode table: one row per instruction (statement_index 9..89, in the
// order of the mnemonic table), one column per addressing mode, built from the
// instruction table of base/instruction_set.h. A cell holds the opcode byte,
// or `not_available` when the instruction lacks the mode; the mark is a value
// of its own, distinct from 0x00 (the base of BRSET).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "assembler/mnemonic_table.h"
#include "base/instruction_set.h"

// The columns of every row: the instruction table's columns. The written
// forms that select them: "#" expr immediate (bit forms: the base opcode),
// "<" expr direct, expr extended, expr ",X" indexed16, "<" expr ",X"
// indexed8, ",X" indexed0, no operand inherent, expr relative (a branch
// target).
using mc6805::AddressingMode;
using mc6805::column_count;
using mc6805::column_of;
using mc6805::instruction_count;
using mc6805::mode_of_column;

using OpcodeCell = int16_t;
constexpr OpcodeCell not_available = mc6805::no_opcode;

struct OpcodeRow {
    OpcodeCell cells[column_count];
};

static_assert(static_cast<size_t>(last_instruction_index - first_instruction_index + 1) ==
              instruction_count);

// Row i is the opcodes of statement_index first_instruction_index + i.
constexpr std::array<OpcodeRow, instruction_count> build_opcode_table() {
    std::array<OpcodeRow, instruction_count> table{};
    for (const mc6805::InstructionRow& row : mc6805::instruction_table) {
        OpcodeRow& cells =
            table[static_cast<size_t>(statement_of(row.mnemonic) - first_instruction_index)];
        for (size_t column = 0; column < column_count; ++column) {
            cells.cells[column] = row.opcode[column];
        }
    }
    return table;
}
inline constexpr std::array<OpcodeRow, instruction_count> opcode_table = build_opcode_table();

// The row of an instruction's statement_index (9..89).
inline const OpcodeRow& opcode_row(int statement_index) {
    return opcode_table[static_cast<size_t>(statement_index - first_instruction_index)];
}
inline bool has_mode(const OpcodeRow& row, AddressingMode mode) {
    return row.cells[column_of(mode)] != not_available;
}
