// Hexadecimal digits, as every layer writes and reads them: upper case out,
// and in either case only where the reader takes both (records) or upper
// case only (the assembler's "$" numbers and the unit's key entry).
#pragma once

#include <cstdint>

#include "base/ascii.h"

inline constexpr char hex_alphabet[] = "0123456789ABCDEF";

// The digit of the low four bits of `value`.
constexpr char hex_digit(uint32_t value) {
    return hex_alphabet[value & 0xF];
}

// The value of an upper-case hexadecimal digit, or -1.
constexpr int upper_hex_value(uint32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// The value of a hexadecimal digit of either case, or -1.
constexpr int hex_value(uint32_t c) {
    return upper_hex_value(ascii_upper(c));
}
