// The decoding table of the CPU: for each of the 256 opcode bytes, the
// instruction, its addressing mode, its cycles and (bit forms) its bit
// number. Built at compile time from the one instruction table of
// base/instruction_set.h, which the assembler reads too, so the two cannot
// disagree; an opcode outside the table decodes to AddressingMode::none.
#pragma once

#include <array>
#include <cstdint>

#include "chip/instruction_table.h"

namespace sim {

struct Decoded {
    Mnemonic mnemonic;
    AddressingMode mode;
    uint8_t cycles;
    uint8_t bit;  // bit number of the bit forms, else 0
};

constexpr std::array<Decoded, 256> build_decode_table() {
    std::array<Decoded, 256> table{};
    for (auto& entry : table) entry = {Mnemonic::NOP, AddressingMode::none, 0, 0};
    for (const InstructionRow& row : instruction_table) {
        if (is_bit_row(row.mnemonic)) {
            const bool branches =
                row.mnemonic == Mnemonic::BRSET || row.mnemonic == Mnemonic::BRCLR;
            for (uint8_t bit = 0; bit < 8; ++bit) {
                const auto opcode = static_cast<size_t>(row.opcode[0] + 2 * bit);
                table[opcode] = {
                    row.mnemonic,
                    branches ? AddressingMode::bit_test_branch : AddressingMode::bit_set_clear,
                    row.cycles[0], bit};
            }
            continue;
        }
        for (size_t column = 0; column < column_count; ++column) {
            if (row.opcode[column] == no_opcode) continue;
            table[static_cast<size_t>(row.opcode[column])] = {row.mnemonic, mode_of_column(column),
                                                              row.cycles[column], 0};
        }
    }
    return table;
}

inline constexpr std::array<Decoded, 256> decode_table = build_decode_table();

// Every cell of the opcode table names its own opcode: no two cells share one,
// and every available mode has a cycle count.
constexpr int count_table_cells() {
    int cells = 0;
    for (const InstructionRow& row : instruction_table) {
        for (size_t column = 0; column < column_count; ++column) {
            if (row.opcode[column] == no_opcode) continue;
            if (row.cycles[column] == 0) return -1;
            cells += is_bit_row(row.mnemonic) ? 8 : 1;
        }
    }
    return cells;
}
constexpr int count_decoded_opcodes() {
    int count = 0;
    for (const Decoded& entry : decode_table) count += entry.mode != AddressingMode::none;
    return count;
}
static_assert(count_table_cells() > 0 && count_table_cells() == count_decoded_opcodes(),
              "two cells of the opcode table share an opcode, or a cell has no cycle count");

}  // namespace sim
