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

// The columns of every row: the instruction table's columns.
enum AddressingMode : uint8_t {
    // "#" expr; bit forms: base opcode
    mode_immediate = mc6805::column_number(mc6805::Column::immediate),
    // "<" expr: 8-bit address
    mode_direct = mc6805::column_number(mc6805::Column::direct),
    // expr: 16-bit address
    mode_extended = mc6805::column_number(mc6805::Column::extended),
    // expr ",X": 16-bit offset
    mode_indexed_16 = mc6805::column_number(mc6805::Column::indexed16),
    // "<" expr ",X": 8-bit offset
    mode_indexed_8 = mc6805::column_number(mc6805::Column::indexed8),
    // ",X": no offset
    mode_indexed_0 = mc6805::column_number(mc6805::Column::indexed0),
    // no operand
    mode_inherent = mc6805::column_number(mc6805::Column::inherent),
    // expr: branch target
    mode_relative = mc6805::column_number(mc6805::Column::relative),
    mode_count,
};
static_assert(mode_count == mc6805::column_count);

using OpcodeCell = int16_t;
constexpr OpcodeCell not_available = mc6805::no_opcode;

struct OpcodeRow {
    OpcodeCell cells[mode_count];
};

constexpr int instruction_count = last_instruction_index - first_instruction_index + 1;

static_assert(instruction_count == mc6805::mnemonic_count);

// Row i is the opcodes of statement_index first_instruction_index + i.
constexpr std::array<OpcodeRow, instruction_count> build_opcode_table() {
    std::array<OpcodeRow, instruction_count> table{};
    for (const mc6805::InstructionRow& row : mc6805::instruction_table) {
        OpcodeRow& cells =
            table[static_cast<size_t>(statement_of(row.mnemonic) - first_instruction_index)];
        for (size_t mode = 0; mode < mode_count; ++mode) cells.cells[mode] = row.opcode[mode];
    }
    return table;
}
inline constexpr std::array<OpcodeRow, instruction_count> opcode_table = build_opcode_table();

// The row of an instruction's statement_index (9..89).
inline const OpcodeRow& opcode_row(int statement_index) {
    return opcode_table[static_cast<size_t>(statement_index - first_instruction_index)];
}
inline bool has_mode(const OpcodeRow& row, AddressingMode mode) {
    return row.cells[mode] != not_available;
}
