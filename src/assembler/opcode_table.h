// The opcode table: one row per instruction (statement_index 9..89, in the
// order of the mnemonic table), one column per addressing mode. A cell holds
// the opcode byte, or `not_available` when the instruction lacks the mode; the
// mark is a value of its own, distinct from 0x00 (the base of BRSET).
#pragma once

#include <cstdint>
#include <iterator>

#include "assembler/mnemonic_table.h"

// ORDER MODE: the columns of every row.
enum AddressingMode : uint8_t {
    mode_immediate,   // "#" expr; for the bit forms: the base opcode
    mode_direct,      // "<" expr: 8-bit address
    mode_extended,    // expr: 16-bit address
    mode_indexed_16,  // expr ",X": 16-bit offset
    mode_indexed_8,   // "<" expr ",X": 8-bit offset
    mode_indexed_0,   // ",X": no offset
    mode_inherent,    // no operand
    mode_relative,    // expr: branch target
    mode_count,
};

using OpcodeCell = int16_t;
constexpr OpcodeCell not_available = -1;
constexpr OpcodeCell na = not_available;

struct OpcodeRow {
    OpcodeCell cells[mode_count];
};

constexpr int instruction_count = last_instruction_index - first_instruction_index + 1;

// clang-format off
// clang-format off
inline constexpr OpcodeRow opcode_table[] = {
    //  imm   dir   ext   ix16  ix8   ix0   inh   rel
    {{0x00,   na,   na,   na,   na,   na,   na,   na}},  //  9 BRSET (base)
    {{0x01,   na,   na,   na,   na,   na,   na,   na}},  // 10 BRCLR (base)
    {{0x10,   na,   na,   na,   na,   na,   na,   na}},  // 11 BSET (base)
    {{0x11,   na,   na,   na,   na,   na,   na,   na}},  // 12 BCLR (base)
    {{  na,   na,   na,   na,   na,   na,   na, 0x20}},  // 13 BRA
    {{  na,   na,   na,   na,   na,   na,   na, 0x21}},  // 14 BRN
    {{  na,   na,   na,   na,   na,   na,   na, 0x22}},  // 15 BHI
    {{  na,   na,   na,   na,   na,   na,   na, 0x23}},  // 16 BLS
    {{  na,   na,   na,   na,   na,   na,   na, 0x24}},  // 17 BCC
    {{  na,   na,   na,   na,   na,   na,   na, 0x25}},  // 18 BCS
    {{  na,   na,   na,   na,   na,   na,   na, 0x26}},  // 19 BNE
    {{  na,   na,   na,   na,   na,   na,   na, 0x27}},  // 20 BEQ
    {{  na,   na,   na,   na,   na,   na,   na, 0x28}},  // 21 BHCC
    {{  na,   na,   na,   na,   na,   na,   na, 0x29}},  // 22 BHCS
    {{  na,   na,   na,   na,   na,   na,   na, 0x2A}},  // 23 BPL
    {{  na,   na,   na,   na,   na,   na,   na, 0x2B}},  // 24 BMI
    {{  na,   na,   na,   na,   na,   na,   na, 0x2C}},  // 25 BMC
    {{  na,   na,   na,   na,   na,   na,   na, 0x2D}},  // 26 BMS
    {{  na,   na,   na,   na,   na,   na,   na, 0x2E}},  // 27 BIL
    {{  na,   na,   na,   na,   na,   na,   na, 0x2F}},  // 28 BIH
    {{  na,   na,   na,   na,   na,   na,   na, 0xAD}},  // 29 BSR
    {{  na,   na,   na,   na,   na,   na, 0x97,   na}},  // 30 TAX
    {{  na,   na,   na,   na,   na,   na, 0x9F,   na}},  // 31 TXA
    {{  na,   na,   na,   na,   na,   na, 0x99,   na}},  // 32 SEC
    {{  na,   na,   na,   na,   na,   na, 0x98,   na}},  // 33 CLC
    {{  na,   na,   na,   na,   na,   na, 0x9B,   na}},  // 34 SEI
    {{  na,   na,   na,   na,   na,   na, 0x9A,   na}},  // 35 CLI
    {{  na,   na,   na,   na,   na,   na, 0x83,   na}},  // 36 SWI
    {{  na,   na,   na,   na,   na,   na, 0x81,   na}},  // 37 RTS
    {{  na,   na,   na,   na,   na,   na, 0x80,   na}},  // 38 RTI
    {{  na,   na,   na,   na,   na,   na, 0x9C,   na}},  // 39 RSP
    {{  na,   na,   na,   na,   na,   na, 0x9D,   na}},  // 40 NOP
    {{0xA6, 0xB6, 0xC6, 0xD6, 0xE6, 0xF6,   na,   na}},  // 41 LDA
    {{0xAE, 0xBE, 0xCE, 0xDE, 0xEE, 0xFE,   na,   na}},  // 42 LDX
    {{  na, 0xB7, 0xC7, 0xD7, 0xE7, 0xF7,   na,   na}},  // 43 STA
    {{  na, 0xBF, 0xCF, 0xDF, 0xEF, 0xFF,   na,   na}},  // 44 STX
    {{0xAB, 0xBB, 0xCB, 0xDB, 0xEB, 0xFB,   na,   na}},  // 45 ADD
    {{0xA9, 0xB9, 0xC9, 0xD9, 0xE9, 0xF9,   na,   na}},  // 46 ADC
    {{0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0,   na,   na}},  // 47 SUB
    {{0xA2, 0xB2, 0xC2, 0xD2, 0xE2, 0xF2,   na,   na}},  // 48 SBC
    {{0xA4, 0xB4, 0xC4, 0xD4, 0xE4, 0xF4,   na,   na}},  // 49 AND
    {{0xAA, 0xBA, 0xCA, 0xDA, 0xEA, 0xFA,   na,   na}},  // 50 ORA
    {{0xA8, 0xB8, 0xC8, 0xD8, 0xE8, 0xF8,   na,   na}},  // 51 EOR
    {{0xA1, 0xB1, 0xC1, 0xD1, 0xE1, 0xF1,   na,   na}},  // 52 CMP
    {{0xA3, 0xB3, 0xC3, 0xD3, 0xE3, 0xF3,   na,   na}},  // 53 CPX
    {{0xA5, 0xB5, 0xC5, 0xD5, 0xE5, 0xF5,   na,   na}},  // 54 BIT
    {{  na, 0xBC, 0xCC, 0xDC, 0xEC, 0xFC,   na,   na}},  // 55 JMP
    {{  na, 0xBD, 0xCD, 0xDD, 0xED, 0xFD,   na,   na}},  // 56 JSR
    {{  na,   na,   na,   na,   na,   na, 0x4C,   na}},  // 57 INCA
    {{  na,   na,   na,   na,   na,   na, 0x5C,   na}},  // 58 INCX
    {{  na, 0x3C,   na,   na, 0x6C, 0x7C,   na,   na}},  // 59 INC
    {{  na,   na,   na,   na,   na,   na, 0x4A,   na}},  // 60 DECA
    {{  na,   na,   na,   na,   na,   na, 0x5A,   na}},  // 61 DECX
    {{  na, 0x3A,   na,   na, 0x6A, 0x7A,   na,   na}},  // 62 DEC
    {{  na,   na,   na,   na,   na,   na, 0x4F,   na}},  // 63 CLRA
    {{  na,   na,   na,   na,   na,   na, 0x5F,   na}},  // 64 CLRX
    {{  na, 0x3F,   na,   na, 0x6F, 0x7F,   na,   na}},  // 65 CLR
    {{  na,   na,   na,   na,   na,   na, 0x43,   na}},  // 66 COMA
    {{  na,   na,   na,   na,   na,   na, 0x53,   na}},  // 67 COMX
    {{  na, 0x33,   na,   na, 0x63, 0x73,   na,   na}},  // 68 COM
    {{  na,   na,   na,   na,   na,   na, 0x40,   na}},  // 69 NEGA
    {{  na,   na,   na,   na,   na,   na, 0x50,   na}},  // 70 NEGX
    {{  na, 0x30,   na,   na, 0x60, 0x70,   na,   na}},  // 71 NEG
    {{  na,   na,   na,   na,   na,   na, 0x49,   na}},  // 72 ROLA
    {{  na,   na,   na,   na,   na,   na, 0x59,   na}},  // 73 ROLX
    {{  na, 0x39,   na,   na, 0x69, 0x79,   na,   na}},  // 74 ROL
    {{  na,   na,   na,   na,   na,   na, 0x46,   na}},  // 75 RORA
    {{  na,   na,   na,   na,   na,   na, 0x56,   na}},  // 76 RORX
    {{  na, 0x36,   na,   na, 0x66, 0x76,   na,   na}},  // 77 ROR
    {{  na,   na,   na,   na,   na,   na, 0x48,   na}},  // 78 LSLA
    {{  na,   na,   na,   na,   na,   na, 0x58,   na}},  // 79 LSLX
    {{  na, 0x38,   na,   na, 0x68, 0x78,   na,   na}},  // 80 LSL
    {{  na,   na,   na,   na,   na,   na, 0x44,   na}},  // 81 LSRA
    {{  na,   na,   na,   na,   na,   na, 0x54,   na}},  // 82 LSRX
    {{  na, 0x34,   na,   na, 0x64, 0x74,   na,   na}},  // 83 LSR
    {{  na,   na,   na,   na,   na,   na, 0x47,   na}},  // 84 ASRA
    {{  na,   na,   na,   na,   na,   na, 0x57,   na}},  // 85 ASRX
    {{  na, 0x37,   na,   na, 0x67, 0x77,   na,   na}},  // 86 ASR
    {{  na,   na,   na,   na,   na,   na, 0x4D,   na}},  // 87 TSTA
    {{  na,   na,   na,   na,   na,   na, 0x5D,   na}},  // 88 TSTX
    {{  na, 0x3D,   na,   na, 0x6D, 0x7D,   na,   na}},  // 89 TST
};
// clang-format on
// clang-format on
static_assert(std::size(opcode_table) == instruction_count);

// The row of an instruction's statement_index (9..89).
inline const OpcodeRow& opcode_row(int statement_index) {
    return opcode_table[statement_index - first_instruction_index];
}
inline bool has_mode(const OpcodeRow& row, AddressingMode mode) {
    return row.cells[mode] != not_available;
}
