// The MC68705 instruction set, written once: the 81 instructions, each with
// its opcode and its M6805 HMOS cycle count in every addressing mode it has.
// The assembler builds its mnemonic look-up and its opcode rows from this
// table and the unit builds its decoding table from it, so the two agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace mc6805 {

// The instructions, in the order of the table's rows (checked below).
enum class Mnemonic : uint8_t {
    BRSET,  // branch if bit n of a direct byte is set (C = the bit)
    BRCLR,  // branch if bit n of a direct byte is clear (C = the bit)
    BSET,   // set bit n of a direct byte
    BCLR,   // clear bit n of a direct byte
    BRA,    // branch always
    BRN,    // branch never
    BHI,    // branch if C or Z clear
    BLS,    // branch if C or Z set
    BCC,    // branch if C clear
    BCS,    // branch if C set
    BNE,    // branch if Z clear
    BEQ,    // branch if Z set
    BHCC,   // branch if H clear
    BHCS,   // branch if H set
    BPL,    // branch if N clear
    BMI,    // branch if N set
    BMC,    // branch if I clear
    BMS,    // branch if I set
    BIL,    // branch if the interrupt pin is low
    BIH,    // branch if the interrupt pin is high
    BSR,    // branch to subroutine
    TAX,    // X = A
    TXA,    // A = X
    SEC,    // C = 1
    CLC,    // C = 0
    SEI,    // I = 1
    CLI,    // I = 0
    SWI,    // software interrupt
    RTS,    // return from subroutine
    RTI,    // return from interrupt
    RSP,    // SP = 0x7F
    NOP,    // nothing
    LDA,    // A = M
    LDX,    // X = M
    STA,    // M = A
    STX,    // M = X
    ADD,    // A = A + M
    ADC,    // A = A + M + C
    SUB,    // A = A - M
    SBC,    // A = A - M - C
    AND,    // A = A & M
    ORA,    // A = A | M
    EOR,    // A = A ^ M
    CMP,    // A - M, flags only
    CPX,    // X - M, flags only
    BIT,    // A & M, flags only
    JMP,    // PC = address
    JSR,    // jump to subroutine
    // clang-format off
    INCA, INCX, INC,  // + 1
    DECA, DECX, DEC,  // - 1
    CLRA, CLRX, CLR,  // = 0
    COMA, COMX, COM,  // ones' complement, C = 1
    NEGA, NEGX, NEG,  // two's complement, C = result not 0
    ROLA, ROLX, ROL,  // rotate left through C
    RORA, RORX, ROR,  // rotate right through C
    LSLA, LSLX, LSL,  // shift left, C = bit 7
    LSRA, LSRX, LSR,  // shift right, C = bit 0, N = 0
    ASRA, ASRX, ASR,  // shift right keeping bit 7, C = bit 0
    TSTA, TSTX, TST,  // flags of the value
    // clang-format on
};
constexpr size_t instruction_count = 81;  // the statements add the directives

// The addressing modes: first the columns of the table, in its order (the
// assembler picks one of them from an operand's written form), then the forms
// the unit decodes the bit rows into, and the mark of an opcode outside the
// table.
enum class AddressingMode : uint8_t {
    immediate,  // 1 byte operand (bit rows: base opcode of the bit form)
    direct,     // 8-bit address
    extended,   // 16-bit address, high byte first
    indexed16,  // 16-bit offset + X
    indexed8,   // 8-bit offset + X
    indexed0,   // X
    inherent,   // no operand
    relative,   // 8-bit signed displacement
    // Decoded forms of the bit rows; not columns of the table.
    bit_test_branch,  // BRSET/BRCLR n: direct address, displacement
    bit_set_clear,    // BSET/BCLR n: direct address
    none,             // opcode outside the table
};
// The modes that are columns of the table.
constexpr size_t column_count = 8;
static_assert(static_cast<size_t>(AddressingMode::relative) + 1 == column_count);

// The column of a mode that is one.
constexpr size_t column_of(AddressingMode mode) {
    return static_cast<size_t>(mode);
}
// The mode of column `column` (0 .. column_count - 1).
constexpr AddressingMode mode_of_column(size_t column) {
    return static_cast<AddressingMode>(column);
}

constexpr int16_t no_opcode = -1;  // a mode the instruction does not have
constexpr int16_t na = no_opcode;  // short mark for the table below

struct InstructionRow {
    Mnemonic mnemonic;
    const char* name;              // as the assembler reads it: upper case
    int16_t opcode[column_count];  // per column (AddressingMode), or no_opcode
    uint8_t cycles[column_count];  // HMOS cycles per column
};

// clang-format off
inline constexpr InstructionRow instruction_table[] = {
    //                   imm   dir   ext   ix2   ix1   ix    inh   rel      imm dir ext ix2 ix1 ix inh rel
    {Mnemonic::BRSET, "BRSET", {0x00, na,   na,   na,   na,   na,   na,   na},   {10, 0, 0, 0, 0, 0, 0, 0}},
    {Mnemonic::BRCLR, "BRCLR", {0x01, na,   na,   na,   na,   na,   na,   na},   {10, 0, 0, 0, 0, 0, 0, 0}},
    {Mnemonic::BSET,  "BSET",  {0x10, na,   na,   na,   na,   na,   na,   na},   { 7, 0, 0, 0, 0, 0, 0, 0}},
    {Mnemonic::BCLR,  "BCLR",  {0x11, na,   na,   na,   na,   na,   na,   na},   { 7, 0, 0, 0, 0, 0, 0, 0}},
    {Mnemonic::BRA,   "BRA",   {na,   na,   na,   na,   na,   na,   na,   0x20}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BRN,   "BRN",   {na,   na,   na,   na,   na,   na,   na,   0x21}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BHI,   "BHI",   {na,   na,   na,   na,   na,   na,   na,   0x22}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BLS,   "BLS",   {na,   na,   na,   na,   na,   na,   na,   0x23}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BCC,   "BCC",   {na,   na,   na,   na,   na,   na,   na,   0x24}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BCS,   "BCS",   {na,   na,   na,   na,   na,   na,   na,   0x25}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BNE,   "BNE",   {na,   na,   na,   na,   na,   na,   na,   0x26}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BEQ,   "BEQ",   {na,   na,   na,   na,   na,   na,   na,   0x27}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BHCC,  "BHCC",  {na,   na,   na,   na,   na,   na,   na,   0x28}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BHCS,  "BHCS",  {na,   na,   na,   na,   na,   na,   na,   0x29}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BPL,   "BPL",   {na,   na,   na,   na,   na,   na,   na,   0x2A}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BMI,   "BMI",   {na,   na,   na,   na,   na,   na,   na,   0x2B}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BMC,   "BMC",   {na,   na,   na,   na,   na,   na,   na,   0x2C}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BMS,   "BMS",   {na,   na,   na,   na,   na,   na,   na,   0x2D}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BIL,   "BIL",   {na,   na,   na,   na,   na,   na,   na,   0x2E}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BIH,   "BIH",   {na,   na,   na,   na,   na,   na,   na,   0x2F}, { 0, 0, 0, 0, 0, 0, 0, 4}},
    {Mnemonic::BSR,   "BSR",   {na,   na,   na,   na,   na,   na,   na,   0xAD}, { 0, 0, 0, 0, 0, 0, 0, 8}},
    {Mnemonic::TAX,   "TAX",   {na,   na,   na,   na,   na,   na,   0x97, na},   { 0, 0, 0, 0, 0, 0, 2, 0}},
    {Mnemonic::TXA,   "TXA",   {na,   na,   na,   na,   na,   na,   0x9F, na},   { 0, 0, 0, 0, 0, 0, 2, 0}},
    {Mnemonic::SEC,   "SEC",   {na,   na,   na,   na,   na,   na,   0x99, na},   { 0, 0, 0, 0, 0, 0, 2, 0}},
    {Mnemonic::CLC,   "CLC",   {na,   na,   na,   na,   na,   na,   0x98, na},   { 0, 0, 0, 0, 0, 0, 2, 0}},
    {Mnemonic::SEI,   "SEI",   {na,   na,   na,   na,   na,   na,   0x9B, na},   { 0, 0, 0, 0, 0, 0, 2, 0}},
    {Mnemonic::CLI,   "CLI",   {na,   na,   na,   na,   na,   na,   0x9A, na},   { 0, 0, 0, 0, 0, 0, 2, 0}},
    {Mnemonic::SWI,   "SWI",   {na,   na,   na,   na,   na,   na,   0x83, na},   { 0, 0, 0, 0, 0, 0,11, 0}},
    {Mnemonic::RTS,   "RTS",   {na,   na,   na,   na,   na,   na,   0x81, na},   { 0, 0, 0, 0, 0, 0, 6, 0}},
    {Mnemonic::RTI,   "RTI",   {na,   na,   na,   na,   na,   na,   0x80, na},   { 0, 0, 0, 0, 0, 0, 9, 0}},
    {Mnemonic::RSP,   "RSP",   {na,   na,   na,   na,   na,   na,   0x9C, na},   { 0, 0, 0, 0, 0, 0, 2, 0}},
    {Mnemonic::NOP,   "NOP",   {na,   na,   na,   na,   na,   na,   0x9D, na},   { 0, 0, 0, 0, 0, 0, 2, 0}},
    {Mnemonic::LDA,   "LDA",   {0xA6, 0xB6, 0xC6, 0xD6, 0xE6, 0xF6, na,   na},   { 2, 4, 5, 6, 5, 4, 0, 0}},
    {Mnemonic::LDX,   "LDX",   {0xAE, 0xBE, 0xCE, 0xDE, 0xEE, 0xFE, na,   na},   { 2, 4, 5, 6, 5, 4, 0, 0}},
    {Mnemonic::STA,   "STA",   {na,   0xB7, 0xC7, 0xD7, 0xE7, 0xF7, na,   na},   { 0, 5, 6, 7, 6, 5, 0, 0}},
    {Mnemonic::STX,   "STX",   {na,   0xBF, 0xCF, 0xDF, 0xEF, 0xFF, na,   na},   { 0, 5, 6, 7, 6, 5, 0, 0}},
    {Mnemonic::ADD,   "ADD",   {0xAB, 0xBB, 0xCB, 0xDB, 0xEB, 0xFB, na,   na},   { 2, 4, 5, 6, 5, 4, 0, 0}},
    {Mnemonic::ADC,   "ADC",   {0xA9, 0xB9, 0xC9, 0xD9, 0xE9, 0xF9, na,   na},   { 2, 4, 5, 6, 5, 4, 0, 0}},
    {Mnemonic::SUB,   "SUB",   {0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, na,   na},   { 2, 4, 5, 6, 5, 4, 0, 0}},
    {Mnemonic::SBC,   "SBC",   {0xA2, 0xB2, 0xC2, 0xD2, 0xE2, 0xF2, na,   na},   { 2, 4, 5, 6, 5, 4, 0, 0}},
    {Mnemonic::AND,   "AND",   {0xA4, 0xB4, 0xC4, 0xD4, 0xE4, 0xF4, na,   na},   { 2, 4, 5, 6, 5, 4, 0, 0}},
    {Mnemonic::ORA,   "ORA",   {0xAA, 0xBA, 0xCA, 0xDA, 0xEA, 0xFA, na,   na},   { 2, 4, 5, 6, 5, 4, 0, 0}},
    {Mnemonic::EOR,   "EOR",   {0xA8, 0xB8, 0xC8, 0xD8, 0xE8, 0xF8, na,   na},   { 2, 4, 5, 6, 5, 4, 0, 0}},
    {Mnemonic::CMP,   "CMP",   {0xA1, 0xB1, 0xC1, 0xD1, 0xE1, 0xF1, na,   na},   { 2, 4, 5, 6, 5, 4, 0, 0}},
    {Mnemonic::CPX,   "CPX",   {0xA3, 0xB3, 0xC3, 0xD3, 0xE3, 0xF3, na,   na},   { 2, 4, 5, 6, 5, 4, 0, 0}},
    {Mnemonic::BIT,   "BIT",   {0xA5, 0xB5, 0xC5, 0xD5, 0xE5, 0xF5, na,   na},   { 2, 4, 5, 6, 5, 4, 0, 0}},
    {Mnemonic::JMP,   "JMP",   {na,   0xBC, 0xCC, 0xDC, 0xEC, 0xFC, na,   na},   { 0, 3, 4, 5, 4, 3, 0, 0}},
    {Mnemonic::JSR,   "JSR",   {na,   0xBD, 0xCD, 0xDD, 0xED, 0xFD, na,   na},   { 0, 7, 8, 9, 8, 7, 0, 0}},
    {Mnemonic::INCA,  "INCA",  {na,   na,   na,   na,   na,   na,   0x4C, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::INCX,  "INCX",  {na,   na,   na,   na,   na,   na,   0x5C, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::INC,   "INC",   {na,   0x3C, na,   na,   0x6C, 0x7C, na,   na},   { 0, 6, 0, 0, 7, 6, 0, 0}},
    {Mnemonic::DECA,  "DECA",  {na,   na,   na,   na,   na,   na,   0x4A, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::DECX,  "DECX",  {na,   na,   na,   na,   na,   na,   0x5A, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::DEC,   "DEC",   {na,   0x3A, na,   na,   0x6A, 0x7A, na,   na},   { 0, 6, 0, 0, 7, 6, 0, 0}},
    {Mnemonic::CLRA,  "CLRA",  {na,   na,   na,   na,   na,   na,   0x4F, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::CLRX,  "CLRX",  {na,   na,   na,   na,   na,   na,   0x5F, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::CLR,   "CLR",   {na,   0x3F, na,   na,   0x6F, 0x7F, na,   na},   { 0, 6, 0, 0, 7, 6, 0, 0}},
    {Mnemonic::COMA,  "COMA",  {na,   na,   na,   na,   na,   na,   0x43, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::COMX,  "COMX",  {na,   na,   na,   na,   na,   na,   0x53, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::COM,   "COM",   {na,   0x33, na,   na,   0x63, 0x73, na,   na},   { 0, 6, 0, 0, 7, 6, 0, 0}},
    {Mnemonic::NEGA,  "NEGA",  {na,   na,   na,   na,   na,   na,   0x40, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::NEGX,  "NEGX",  {na,   na,   na,   na,   na,   na,   0x50, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::NEG,   "NEG",   {na,   0x30, na,   na,   0x60, 0x70, na,   na},   { 0, 6, 0, 0, 7, 6, 0, 0}},
    {Mnemonic::ROLA,  "ROLA",  {na,   na,   na,   na,   na,   na,   0x49, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::ROLX,  "ROLX",  {na,   na,   na,   na,   na,   na,   0x59, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::ROL,   "ROL",   {na,   0x39, na,   na,   0x69, 0x79, na,   na},   { 0, 6, 0, 0, 7, 6, 0, 0}},
    {Mnemonic::RORA,  "RORA",  {na,   na,   na,   na,   na,   na,   0x46, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::RORX,  "RORX",  {na,   na,   na,   na,   na,   na,   0x56, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::ROR,   "ROR",   {na,   0x36, na,   na,   0x66, 0x76, na,   na},   { 0, 6, 0, 0, 7, 6, 0, 0}},
    {Mnemonic::LSLA,  "LSLA",  {na,   na,   na,   na,   na,   na,   0x48, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::LSLX,  "LSLX",  {na,   na,   na,   na,   na,   na,   0x58, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::LSL,   "LSL",   {na,   0x38, na,   na,   0x68, 0x78, na,   na},   { 0, 6, 0, 0, 7, 6, 0, 0}},
    {Mnemonic::LSRA,  "LSRA",  {na,   na,   na,   na,   na,   na,   0x44, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::LSRX,  "LSRX",  {na,   na,   na,   na,   na,   na,   0x54, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::LSR,   "LSR",   {na,   0x34, na,   na,   0x64, 0x74, na,   na},   { 0, 6, 0, 0, 7, 6, 0, 0}},
    {Mnemonic::ASRA,  "ASRA",  {na,   na,   na,   na,   na,   na,   0x47, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::ASRX,  "ASRX",  {na,   na,   na,   na,   na,   na,   0x57, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::ASR,   "ASR",   {na,   0x37, na,   na,   0x67, 0x77, na,   na},   { 0, 6, 0, 0, 7, 6, 0, 0}},
    {Mnemonic::TSTA,  "TSTA",  {na,   na,   na,   na,   na,   na,   0x4D, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::TSTX,  "TSTX",  {na,   na,   na,   na,   na,   na,   0x5D, na},   { 0, 0, 0, 0, 0, 0, 4, 0}},
    {Mnemonic::TST,   "TST",   {na,   0x3D, na,   na,   0x6D, 0x7D, na,   na},   { 0, 6, 0, 0, 7, 6, 0, 0}},
};
// clang-format on
static_assert(std::size(instruction_table) == instruction_count);

// Each row stands at the position of its mnemonic.
constexpr bool rows_follow_mnemonics() {
    for (size_t i = 0; i < std::size(instruction_table); ++i) {
        if (static_cast<size_t>(instruction_table[i].mnemonic) != i) return false;
    }
    return true;
}
static_assert(rows_follow_mnemonics());

// Every cell has an opcode and a cycle count together, or neither.
constexpr bool cells_are_whole() {
    for (const InstructionRow& row : instruction_table) {
        for (size_t column = 0; column < column_count; ++column) {
            if ((row.opcode[column] == no_opcode) != (row.cycles[column] == 0)) return false;
        }
    }
    return true;
}
static_assert(cells_are_whole());

constexpr const InstructionRow& row_of(Mnemonic mnemonic) {
    return instruction_table[static_cast<size_t>(mnemonic)];
}

// Bit rows hold the base opcode of their bit form in the immediate column;
// bit n adds 2 * n.
constexpr bool is_bit_row(Mnemonic mnemonic) {
    return mnemonic == Mnemonic::BRSET || mnemonic == Mnemonic::BRCLR ||
           mnemonic == Mnemonic::BSET || mnemonic == Mnemonic::BCLR;
}

}  // namespace mc6805
