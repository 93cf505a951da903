// Hexadecimal digits, as every layer writes and reads them: upper case out,
// and in either case only where the reader takes both (records) or upper
// case only (the assembler's "$" numbers and the unit's key entry).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// 0-9 and A-F only (a listing's address, the unit's key entry).
constexpr bool is_upper_hex_digit(uint32_t c) {
    return upper_hex_value(c) >= 0;
}
// 0-9, A-F and a-f (what another program may send).
constexpr bool is_hex_digit_of_either_case(uint32_t c) {
    return hex_value(c) >= 0;
}

// `value` in upper-case hexadecimal with exactly `digits` digits (the high
// digits beyond them are dropped).
inline void append_hex(std::string& out, uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += hex_digit(value >> shift);
}

// The digits of `text` after an optional "0x", "0X" or "$" prefix.
constexpr std::string_view without_hex_prefix(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return text.substr(2);
    }
    if (!text.empty() && text[0] == '$') return text.substr(1);
    return text;
}

// A number of 1 to `max_digits` (at most 16) hexadecimal digits of either
// case, after an optional prefix as above; false, `value` unchanged, for
// anything else.
constexpr bool parse_prefixed_hex(std::string_view text, size_t max_digits, uint64_t& value) {
    const std::string_view digits = without_hex_prefix(text);
    if (digits.empty() || digits.size() > max_digits) return false;
    uint64_t result = 0;
    for (const char c : digits) {
        const int digit = hex_value(static_cast<uint8_t>(c));
        if (digit < 0) return false;
        result = result << 4 | static_cast<uint64_t>(digit);
    }
    value = result;
    return true;
}
