// The unit's view of the MC68705 instruction set: the one table of
// base/instruction_set.h, and the addressing modes the CPU decodes, whose
// first eight are the table's columns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/instruction_set.h"

namespace sim {

using mc6805::Column;
using mc6805::column_number;
using mc6805::instruction_table;
using mc6805::InstructionRow;
using mc6805::is_bit_row;
using mc6805::Mnemonic;
using mc6805::mnemonic_count;
using mc6805::no_opcode;

// The addressing-mode columns of the opcode table, in its order, then the
// decoded forms of the bit rows.
enum class Mode : uint8_t {
    immediate = column_number(Column::immediate),  // 1 byte operand (bit rows: base opcode)
    direct = column_number(Column::direct),        // 8-bit address
    extended = column_number(Column::extended),    // 16-bit address, high byte first
    indexed16 = column_number(Column::indexed16),  // 16-bit offset + X
    indexed8 = column_number(Column::indexed8),    // 8-bit offset + X
    indexed0 = column_number(Column::indexed0),    // X
    inherent = column_number(Column::inherent),    // no operand
    relative = column_number(Column::relative),    // 8-bit signed displacement
    // Decoded forms of the bit rows; not columns of the table.
    bit_test_branch,  // BRSET/BRCLR n: direct address, displacement
    bit_set_clear,    // BSET/BCLR n: direct address
    none,             // opcode outside the table
};
constexpr size_t mode_column_count = mc6805::column_count;

static_assert(static_cast<size_t>(Mode::relative) + 1 == mode_column_count);

}  // namespace sim
