// The message table's layout: words padded to 50 columns, then "' ERC(k)".
#include "assembler/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "assembler/error_codes.h"

namespace {

std::string displayed(int code) {
    char text[displayed_message_capacity];
    return std::string(text, static_cast<size_t>(displayed_message(code, text)));
}

// The k each code shows, code by code (25 shows nothing).
constexpr int shown_number[assembler_error_count] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
    18, 19, 20, 21, 22, 23, 24, -1, 25, 26, 27, 28, 29, 30, 31, 32, 33,
};

TEST(AssemblerMessages, EveryEntryHasTheLayout) {
    for (int code = 0; code < assembler_error_count; ++code) {
        if (code == error_empty_entry) continue;
        const std::string words(message_of(code).words);
        ASSERT_FALSE(words.empty()) << code;
        ASSERT_LE(words.size(), 50u) << code;
        std::string expected = words + std::string(50 - words.size(), ' ') + "' ERC(" +
                               std::to_string(shown_number[code]) + ")";
        EXPECT_EQ(displayed(code), expected) << code;
    }
}

TEST(AssemblerMessages, EntryTwentyFiveIsEmpty) {
    EXPECT_EQ(displayed(error_empty_entry), "");
    EXPECT_TRUE(message_of(error_empty_entry).words.empty());
}

TEST(AssemblerMessages, ExamplesKeepTheirExactText) {
    const struct {
        int code;
        const char* text;
    } examples[] = {
        {0, "UNKNOWN MNEMONIC                                  ' ERC(0)"},
        {26, "UNAVAILABLE IMMEDIAT MODE                         ' ERC(25)"},
        {13, "ORG OR RMB STATEMENT OPERAND MUST BE A CONSTANT   ' ERC(13)"},
        {31, "INVALID BIT OPERAND (0-7)                         ' ERC(30)"},
    };
    for (const auto& e : examples) EXPECT_EQ(displayed(e.code), e.text) << e.code;
    EXPECT_EQ(displayed(0).size(), 58u);
    EXPECT_EQ(displayed(26).size(), 59u);
}

}  // namespace
