// The assembler's error codes, each a row of the message table (messages.h):
// 0 to 31 the errors of a line, 32 to 34 the stops for a full store.
#pragma once

#include <cstdint>

enum AssemblerError : uint8_t {
    error_unknown_mnemonic = 0,      // not in the mnemonic table
    error_no_end_or_empty_line = 1,  // text ended before END; a line without a visible character
    error_invalid_first_char = 2,    // a name or term does not begin with a letter or "."
    error_invalid_label = 3,         // a later character of a name is not a letter, digit or "."
    error_label_too_large = 4,       // a name reaches its eighth character
    error_pc_overflow = 5,           // the location counter passes 2048
    error_line_without_instruction = 6,  // the line ends before a mnemonic
    error_illegal_mnemonic = 7,          // the mnemonic reaches a sixth character
    error_decimal_digits = 8,            // a decimal number reaches a sixth digit
    error_constant_overflow = 9,         // a decimal number above 65535
    error_hexadecimal_digits = 10,       // a hexadecimal number reaches a fifth digit
    error_binary_digits = 11,            // a binary number reaches a seventeenth digit
    error_operand_missing = 12,          // nothing after a mnemonic that needs an operand
    error_org_rmb_not_constant = 13,     // ORG or RMB operand is not a number
    error_org_rmb_more_operands = 14,    // the number of ORG or RMB is followed by more
    error_missing_string = 15,           // FCC without an operand
    error_duplicated_label = 16,         // pass 1 defines a name a second time
    error_unknown_label = 17,            // a name not in the symbol table; EQU without a label
    error_16bit_operand_overflow = 18,   // not raised
    error_space_in_list = 19,            // FCB/FDB list read differently by the two passes
    error_8bit_operand_overflow = 20,    // 8-bit value or branch displacement out of range
    error_forward_reference = 21,        // an EQU symbol used above its EQU line
    error_missing_space = 22,            // not raised
    error_invalid_register = 23,         // "," followed by another register than X
    error_too_much_expressions = 24,     // not raised
    error_empty_entry = 25,              // the empty entry of the table; not raised
    error_no_immediate_mode = 26,        // "#" on an instruction without immediate opcode
    error_no_extended_mode = 27,         // plain operand on an instruction without extended opcode
    error_no_direct_mode = 28,           // "<" on an instruction without direct opcode
    error_no_indexed_mode = 29,          // ",X" on an instruction without that mode
    error_invalid_indexed_expression = 30,  // offset form on an instruction without that mode
    error_invalid_bit_operand = 31,         // bit number above 7
    error_listing_store_full = 32,          // the listing would pass 120000 bytes
    error_object_buffer_full = 33,          // the object stream would pass 4002 bytes
    error_symbol_table_full = 34,           // a 502nd symbol
};

constexpr int assembler_error_count = error_symbol_table_full + 1;
