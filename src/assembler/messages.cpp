#include "assembler/messages.h"

#include <cstring>
#include <iterator>

// ORDER ERROR: row k is code k.
const AssemblerMessage assembler_messages[] = {
    {"UNKNOWN MNEMONIC", 0},
    {"NO END STATEMENT OR EMPTY LINE", 1},
    {"INVALID FIRST CHAR IN LABEL", 2},
    {"INVALID LABEL", 3},
    {"LABEL NAME TOO LARGE", 4},
    {"PC OVERFLOW", 5},
    {"LINE W/O INSTRUCTION", 6},
    {"ILLEGAL MNEMONIC", 7},
    {"5 DECIMAL DIGITS MAX", 8},
    {"16 BIT CONSTANT OVERFLOW", 9},
    {"4 HEXADECIMAL DIGITS MAX", 10},
    {"16 BINARY DIGITS MAX", 11},
    {"OPERAND MISSING", 12},
    {"ORG OR RMB STATEMENT OPERAND MUST BE A CONSTANT", 13},
    {"MORE THAN ONE OPERAND IN ORG OR RMB DIRECTIVE", 14},
    {"MISSING STRING", 15},
    {"DUPLICATED LABEL", 16},
    {"UNKNOWN LABEL", 17},
    {"16 BIT OPERAND OVERFLOW", 18},
    {"MORE THAN ONE SPACE IN EXPRESSION LIST", 19},
    {"8 BIT OPERAND OVERFLOW", 20},
    {"FORWARD REFERENCE", 21},
    {"MISSING SPACE", 22},
    {"INVALID OR UNAVAILABLE REGISTER", 23},
    {"TOO MUCH EXPRESSIONS", 24},
    {"", -1},
    {"UNAVAILABLE IMMEDIAT MODE", 25},
    {"UNAVAILABLE EXTENDED MODE", 26},
    {"UNAVAILABLE DIRECT MODE", 27},
    {"UNAVAILABLE INDEXED MODE", 28},
    {"INVALID EXPRESSION IN INDEXED MODE", 29},
    {"INVALID BIT OPERAND (0-7)", 30},
};
static_assert(std::size(assembler_messages) == assembler_message_count);

// ORDER ERROR: codes 32, 33, 34.
const AssemblerMessage capacity_messages[] = {
    {"LISTING STORE FULL", 31},
    {"OBJECT BUFFER FULL", 32},
    {"SYMBOL TABLE FULL", 33},
};
static_assert(std::size(capacity_messages) == capacity_message_count);

const AssemblerMessage& message_of(int code) {
    if (code >= assembler_message_count) return capacity_messages[code - assembler_message_count];
    return assembler_messages[code];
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
