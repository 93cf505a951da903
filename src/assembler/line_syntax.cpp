#include "assembler/line_syntax.h"

#include "assembler/diagnostic.h"
#include "assembler/error_codes.h"
#include "assembler/source_reader.h"
#include "assembler/symbol_table.h"
#include "base/hex.h"

namespace {

constexpr int name_length_limit = 7;
constexpr int mnemonic_length_limit = 5;
constexpr int decimal_digit_limit = 5;
constexpr int hexadecimal_digit_limit = 4;
constexpr int binary_digit_limit = 16;
constexpr int32_t value_limit = 65535;
constexpr int32_t value_modulus = 65536;

NumberRead number_error(uint8_t code) {
    report_error(code);
    return NumberRead{NumberScan::failed, 0};
}

NumberRead number(int32_t value) {
    return NumberRead{NumberScan::number, value};
}

bool ends_name(uint8_t c) {
    return c == byte_blank || c == '+' || c == '-' || c == byte_cr || c == ',' || c == ']';
}

bool ends_expression(uint8_t c) {
    return c == byte_blank || c == byte_cr || c == ',' || c == ']';
}

NumberRead read_decimal() {
    int32_t value = 0;
    int count = 0;
    for (uint8_t c; is_digit(c = current_byte()); advance()) {
        if (count == decimal_digit_limit) return number_error(error_decimal_digits);
        value = value * 10 + (c - '0');
        ++count;
    }
    if (value > value_limit) return number_error(error_constant_overflow);
    return number(value);
}

NumberRead read_hexadecimal() {
    advance();  // the "$"
    int32_t value = 0;
    int count = 0;
    for (int digit; (digit = upper_hex_value(current_byte())) >= 0; advance()) {
        if (count == hexadecimal_digit_limit) return number_error(error_hexadecimal_digits);
        value = value * 16 + digit;
        ++count;
    }
    return number(value);
}

NumberRead read_binary() {
    advance();  // the "%"
    int32_t value = 0;
    int count = 0;
    for (uint8_t c; (c = current_byte()) == '0' || c == '1'; advance()) {
        if (count == binary_digit_limit) return number_error(error_binary_digits);
        value = value * 2 + (c - '0');
        ++count;
    }
    return number(value);
}

NumberRead read_character() {
    advance();  // the quote; the byte after it is the value, whatever it is
    const uint8_t value = current_byte();
    advance();
    return number(value);
}

// One term after its sign: "*", a number or a symbol.
bool read_term(uint8_t first, int32_t& term) {
    if (first == '*') {
        advance();
        term = static_cast<int32_t>(assembler.line_location);
        return true;
    }
    const NumberRead read = read_number();
    if (read.scan == NumberScan::failed) return false;
    if (read.scan == NumberScan::number) {
        term = read.expression_value;
        return true;
    }
    SymbolName name;
    return read_symbol_name(name) && symbol_value(name, term);
}

}  // namespace

bool read_symbol_name(SymbolName& name) {
    uint8_t c = current_byte();
    if (!is_letter(c) && c != '.') return report_error(error_invalid_first_char);
    name.text[0] = static_cast<char>(c);
    name.length = 1;
    advance();
    while (!ends_name(c = current_byte())) {
        if (!is_letter(c) && !is_digit(c) && c != '.') return report_error(error_invalid_label);
        if (name.length == name_length_limit) return report_error(error_label_too_large);
        name.text[name.length++] = static_cast<char>(c);
        advance();
    }
    return true;
}

bool read_mnemonic() {
    skip_blanks();
    MnemonicText& mnemonic = assembler.line_mnemonic;
    mnemonic.length = 0;
    if (current_byte() == byte_cr) return report_error(error_line_without_instruction);
    for (uint8_t c; (c = current_byte()) != byte_blank && c != byte_cr; advance()) {
        if (mnemonic.length == mnemonic_length_limit) return report_error(error_illegal_mnemonic);
        mnemonic.text[mnemonic.length++] = static_cast<char>(c);
    }
    return true;
}

NumberRead read_number() {
    uint8_t c = current_byte();
    if (is_digit(c)) return read_decimal();
    if (c == '$') return read_hexadecimal();
    if (c == '%') return read_binary();
    if (c == '\'') return read_character();
    return NumberRead{NumberScan::not_a_number, 0};
}

std::optional<int32_t> evaluate_expression() {
    int32_t accumulator = 0;
    for (uint8_t c; !ends_expression(c = current_byte());) {
        bool minus = c == '-';
        if (c == '+' || c == '-') advance();
        int32_t term;
        if (!read_term(c, term)) return std::nullopt;
        accumulator += minus ? -term : term;
        if (accumulator > value_limit) accumulator -= value_modulus;
        if (accumulator < 0) accumulator += value_modulus;
    }
    return accumulator;
}
