// The unit's view of the MC68705 instruction set: the one table of
// base/instruction_set.h and its addressing modes, whose first eight are the
// table's columns and the rest the forms the CPU decodes the bit rows into.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/instruction_set.h"

namespace sim {

using mc6805::AddressingMode;
using mc6805::column_count;
using mc6805::column_of;
using mc6805::instruction_count;
using mc6805::instruction_table;
using mc6805::InstructionRow;
using mc6805::is_bit_row;
using mc6805::Mnemonic;
using mc6805::mode_of_column;
using mc6805::no_opcode;
using mc6805::row_of;

// The opcode of an instruction in one of its table's columns; a column the
// instruction does not have fails the build.
constexpr uint8_t opcode_of(Mnemonic mnemonic, AddressingMode mode) {
    const int16_t opcode = row_of(mnemonic).opcode[column_of(mode)];
    return opcode == no_opcode ? throw "no such opcode" : static_cast<uint8_t>(opcode);
}

}  // namespace sim
