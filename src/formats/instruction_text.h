// The one written form of an MC68705 instruction: its mnemonic and operand
// in the assembler's own syntax, so that the text assembled at the
// instruction's address gives back its bytes (the disassembler's source and
// the unit's trace both write instructions this way). Operands:
//   #$hh  immediate        <$hh    direct       $hhhh  extended
//   $hhhh,X  16-bit offset  <$hh,X  8-bit offset  ,X    no offset
//   $hhhh  a branch's target address
//   n,$hh  and  n,$hh,$hhhh  the bit forms (bit, direct address, target)
// An opcode outside the instruction set is written "FCB $hh". A caller may
// give names for addresses (a hook), which stand in the operand in place of
// the number; the form of the operand (the "<", the ",X") stays the same, so
// the addressing mode does too. Text is made in a caller's buffer of
// instruction_text_capacity characters, without allocation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/instruction_set.h"

// What an opcode is: its mnemonic, and its addressing mode, which says how
// the operand is written (the table's eight columns, the two bit forms, or
// none for an opcode outside the set).
struct OpcodeForm {
    mc6805::Mnemonic mnemonic;  // meaningless for mc6805::AddressingMode::none
    mc6805::AddressingMode form;
    uint8_t bit;     // the bit number of the bit forms, else 0
    uint8_t length;  // bytes of the instruction, the opcode included (1 for none)
};

// Bytes of an instruction of each form, the opcode included; an opcode
// outside the set stands alone.
constexpr uint8_t form_length(mc6805::AddressingMode form) {
    switch (form) {
        case mc6805::AddressingMode::immediate:
        case mc6805::AddressingMode::direct:
        case mc6805::AddressingMode::indexed8:
        case mc6805::AddressingMode::relative:
        case mc6805::AddressingMode::bit_set_clear:
            return 2;
        case mc6805::AddressingMode::extended:
        case mc6805::AddressingMode::indexed16:
        case mc6805::AddressingMode::bit_test_branch:
            return 3;
        default:
            return 1;
    }
}

// Every opcode's form, built at compile time from the one instruction table.
constexpr std::array<OpcodeForm, 256> make_opcode_forms() {
    std::array<OpcodeForm, 256> forms{};
    for (auto& entry : forms) entry = {mc6805::Mnemonic::NOP, mc6805::AddressingMode::none, 0, 1};
    for (const mc6805::InstructionRow& row : mc6805::instruction_table) {
        if (mc6805::is_bit_row(row.mnemonic)) {
            const bool branches =
                row.mnemonic == mc6805::Mnemonic::BRSET || row.mnemonic == mc6805::Mnemonic::BRCLR;
            const mc6805::AddressingMode form =
                branches ? mc6805::AddressingMode::bit_test_branch : mc6805::AddressingMode::bit_set_clear;
            for (uint8_t bit = 0; bit < 8; ++bit) {
                forms[static_cast<size_t>(row.opcode[0] + 2 * bit)] = {row.mnemonic, form, bit,
                                                                       form_length(form)};
            }
            continue;
        }
        for (size_t column = 0; column < mc6805::column_count; ++column) {
            if (row.opcode[column] == mc6805::no_opcode) continue;
            const auto form = static_cast<mc6805::AddressingMode>(column);
            forms[static_cast<size_t>(row.opcode[column])] = {row.mnemonic, form, 0,
                                                              form_length(form)};
        }
    }
    return forms;
}
inline constexpr std::array<OpcodeForm, 256> opcode_forms = make_opcode_forms();

// What an address in an operand is, for a caller that names addresses.
enum class AddressRole : uint8_t {
    target,  // where a branch, BRSET/BRCLR, JMP or JSR goes (not indexed)
    memory,  // the byte a direct, extended or bit form reads or writes
    offset,  // the offset of an indexed form
};

// Names for addresses: `name_of` returns the text to write for `address` in
// `role` (a name, or an expression such as NAME+1, at most
// address_name_capacity characters), or nullptr to write the number.
constexpr size_t address_name_capacity = 15;
struct AddressNames {
    const char* (*name_of)(const void* context, uint16_t address, AddressRole role);
    const void* context;
};

struct InstructionTextOptions {
    // The bits a branch's target keeps: 0x7FF where the text shows where the
    // chip's 11-bit program counter goes (the trace), 0xFFFF where it must
    // assemble back to the same displacement (the assembler computes it in
    // 16 bits, so a target below 000 is written $FFxx).
    uint16_t target_mask;
    AddressNames names;  // name_of nullptr: every address as a number
};

// The target of a branch of `length` bytes at `pc` with `displacement`.
uint16_t branch_target(uint16_t pc, uint8_t length, uint8_t displacement, uint16_t mask);

// The instruction whose bytes start at `bytes` (opcode_forms[bytes[0]].length
// of them are read), located at `pc`: the mnemonic, a blank and the operand
// (no blank for an inherent instruction). Writes at most
// instruction_text_capacity characters, no terminating zero, and returns how
// many.
constexpr size_t instruction_text_capacity = 6 + 2 + 2 * address_name_capacity + 2;
size_t format_instruction(const uint8_t* bytes, uint16_t pc, const InstructionTextOptions& options,
                          char* out);
