#include "assembler/messages.h"

#include <cstring>
#include <iterator>

namespace {

// Each code with its words and the k of its "ERC(k)".
constexpr AssemblerMessage message_table[] = {
    {error_unknown_mnemonic, "UNKNOWN MNEMONIC", 0},
    {error_no_end_or_empty_line, "NO END STATEMENT OR EMPTY LINE", 1},
    {error_invalid_first_char, "INVALID FIRST CHAR IN LABEL", 2},
    {error_invalid_label, "INVALID LABEL", 3},
    {error_label_too_large, "LABEL NAME TOO LARGE", 4},
    {error_pc_overflow, "PC OVERFLOW", 5},
    {error_line_without_instruction, "LINE W/O INSTRUCTION", 6},
    {error_illegal_mnemonic, "ILLEGAL MNEMONIC", 7},
    {error_decimal_digits, "5 DECIMAL DIGITS MAX", 8},
    {error_constant_overflow, "16 BIT CONSTANT OVERFLOW", 9},
    {error_hexadecimal_digits, "4 HEXADECIMAL DIGITS MAX", 10},
    {error_binary_digits, "16 BINARY DIGITS MAX", 11},
    {error_operand_missing, "OPERAND MISSING", 12},
    {error_org_rmb_not_constant, "ORG OR RMB STATEMENT OPERAND MUST BE A CONSTANT", 13},
    {error_org_rmb_more_operands, "MORE THAN ONE OPERAND IN ORG OR RMB DIRECTIVE", 14},
    {error_missing_string, "MISSING STRING", 15},
    {error_duplicated_label, "DUPLICATED LABEL", 16},
    {error_unknown_label, "UNKNOWN LABEL", 17},
    {error_16bit_operand_overflow, "16 BIT OPERAND OVERFLOW", 18},
    {error_space_in_list, "MORE THAN ONE SPACE IN EXPRESSION LIST", 19},
    {error_8bit_operand_overflow, "8 BIT OPERAND OVERFLOW", 20},
    {error_forward_reference, "FORWARD REFERENCE", 21},
    {error_missing_space, "MISSING SPACE", 22},
    {error_invalid_register, "INVALID OR UNAVAILABLE REGISTER", 23},
    {error_too_much_expressions, "TOO MUCH EXPRESSIONS", 24},
    {error_empty_entry, "", -1},
    {error_no_immediate_mode, "UNAVAILABLE IMMEDIAT MODE", 25},
    {error_no_extended_mode, "UNAVAILABLE EXTENDED MODE", 26},
    {error_no_direct_mode, "UNAVAILABLE DIRECT MODE", 27},
    {error_no_indexed_mode, "UNAVAILABLE INDEXED MODE", 28},
    {error_invalid_indexed_expression, "INVALID EXPRESSION IN INDEXED MODE", 29},
    {error_invalid_bit_operand, "INVALID BIT OPERAND (0-7)", 30},
    // The stops for a full store.
    {error_listing_store_full, "LISTING STORE FULL", 31},
    {error_object_buffer_full, "OBJECT BUFFER FULL", 32},
    {error_symbol_table_full, "SYMBOL TABLE FULL", 33},
};
static_assert(std::size(message_table) == assembler_error_count);

constexpr bool rows_follow_codes() {
    for (size_t i = 0; i < std::size(message_table); ++i) {
        if (message_table[i].code != i) return false;
    }
    return true;
}
static_assert(rows_follow_codes());

}  // namespace

const AssemblerMessage& message_of(int code) {
    return message_table[code];
}

int displayed_message(int code, char (&out)[displayed_message_capacity]) {
    const AssemblerMessage& message = message_of(code);
    if (message.words.empty()) return 0;
    int length = static_cast<int>(message.words.size());
    std::memcpy(out, message.words.data(), message.words.size());
    while (length < message_words_width) out[length++] = ' ';
    const char tail[] = "' ERC(";
    std::memcpy(out + length, tail, sizeof tail - 1);
    length += static_cast<int>(sizeof tail - 1);
    if (message.number >= 10) out[length++] = static_cast<char>('0' + message.number / 10);
    out[length++] = static_cast<char>('0' + message.number % 10);
    out[length++] = ')';
    return length;
}
