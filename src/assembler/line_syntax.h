// Reading the fields of a source line at the read cursor: names, the
// mnemonic, numbers in their four notations, and expressions. Each returns
// what it read, or false (no value) after reporting its error.
#pragma once

#include <cstdint>
#include <optional>

#include "assembler/assembler_state.h"

// A name: a letter or "." then letters, digits or "."; it ends (unread) at a
// blank, "+", "-", CR, "," or "]". Errors 2, 3, 4.
bool read_symbol_name(SymbolName& name);
// Skips blanks, then takes every byte up to a blank or CR into
// assembler.line_mnemonic. Errors 6, 7.
bool read_mnemonic();

enum class NumberScan : uint8_t { not_a_number, number, failed };
// What read_number found, and for a number its value.
struct NumberRead {
    NumberScan scan;
    int32_t expression_value;  // 0 unless scan is number
};
// Decimal, "$" hexadecimal, "%" binary or "'" character constant. Errors 8,
// 9, 10, 11.
NumberRead read_number();
// Terms combined left to right with "+" and "-", modulo 65536: the value
// 0..65535, the cursor on the terminator (a blank, CR, "," or "]"); no value
// after an error. Errors 2, 3, 4, 8, 9, 10, 11, 17, 21.
std::optional<int32_t> evaluate_expression();
// Letters are the upper-case letters only.
inline bool is_letter(uint8_t c) {
    return c >= 'A' && c <= 'Z';
}
inline bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
}
