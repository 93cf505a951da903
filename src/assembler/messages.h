// The assembler's message table: every error code with its words and the k
// it shows. Each non-empty text is shown as its words padded with blanks to
// 50 characters, then "' ERC(" k ")", where k is the code for codes 0..24 and
// one less than the code for 26..34 (entry 25 is empty). The stops for a full
// store (codes 32..34) are rows of the same table.
#pragma once

#include <cstdint>
#include <string_view>

#include "assembler/error_codes.h"

struct AssemblerMessage {
    AssemblerError code;     // the row's own code: the table is checked against it
    std::string_view words;  // the message words, empty for entry 25
    int8_t number;           // k of "ERC(k)"; -1 for the empty entry
};

constexpr int message_words_width = 50;
// Longest displayed text: 50 columns of words and "' ERC(" k ")".
constexpr int displayed_message_capacity = 64;

// The entry of a code 0..34.
const AssemblerMessage& message_of(int code);
// Writes the displayed text of `code` into `out`; returns its length.
int displayed_message(int code, char (&out)[displayed_message_capacity]);
