// The mnemonic table: every statement the assembler knows, looked up
// linearly and exactly. A mnemonic's 1-based position is its
// `statement_index`: 1..8 the directives, 9..89 the instructions in the order
// of the opcode table. The table is closed by the entry "F", which is not a
// mnemonic itself.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

// Statement indexes. ORDER STATEMENT: the directives, then the first and last
// instruction; the instructions follow the opcode table row for row.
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

constexpr int mnemonic_count = 89;  // statements, without the closing "F"

// clang-format off
inline constexpr std::string_view mnemonic_table[] = {
    "END", "PGE", "RMB", "ORG", "FCB", "FDB", "FCC", "EQU",         // 1..8 directives
    "BRSET", "BRCLR", "BSET", "BCLR",                               // 9..12 bit forms
    "BRA", "BRN", "BHI", "BLS", "BCC", "BCS", "BNE", "BEQ",         // 13..20
    "BHCC", "BHCS", "BPL", "BMI", "BMC", "BMS", "BIL", "BIH",       // 21..28
    "BSR",                                                          // 29
    "TAX", "TXA", "SEC", "CLC", "SEI", "CLI", "SWI", "RTS",         // 30..37
    "RTI", "RSP", "NOP",                                            // 38..40
    "LDA", "LDX", "STA", "STX", "ADD", "ADC", "SUB", "SBC",         // 41..48
    "AND", "ORA", "EOR", "CMP", "CPX", "BIT", "JMP", "JSR",         // 49..56
    "INCA", "INCX", "INC", "DECA", "DECX", "DEC",                   // 57..62
    "CLRA", "CLRX", "CLR", "COMA", "COMX", "COM",                   // 63..68
    "NEGA", "NEGX", "NEG", "ROLA", "ROLX", "ROL",                   // 69..74
    "RORA", "RORX", "ROR", "LSLA", "LSLX", "LSL",                   // 75..80
    "LSRA", "LSRX", "LSR", "ASRA", "ASRX", "ASR",                   // 81..86
    "TSTA", "TSTX", "TST",                                          // 87..89
    "F",                                                            // closes the table
};
// clang-format on
static_assert(std::size(mnemonic_table) == mnemonic_count + 1);
static_assert(last_instruction_index == mnemonic_count);

// A mnemonic as written on a line: 1 to 5 characters.
struct MnemonicText {
    char text[5];
    uint8_t length;
};

// The statement_index of `mnemonic`, or 0 when the table does not hold it.
int find_mnemonic(const MnemonicText& mnemonic);
