// The mnemonic look-up against a plain search of the table: every name, and
// every text one byte away from a name, and every short upper-case text.
#include "assembler/mnemonic_table.h"

#include <gtest/gtest.h>

#include <string>

#include "base/instruction_set.h"

namespace {

int searched(const std::string& text) {
    for (size_t i = 0; i < mnemonic_table.size(); ++i) {
        if (mnemonic_table[i] == text) return static_cast<int>(i) + 1;
    }
    return 0;
}

int found(const std::string& text) {
    MnemonicText mnemonic{};
    for (size_t i = 0; i < text.size(); ++i) mnemonic.text[i] = text[i];
    mnemonic.length = static_cast<uint8_t>(text.size());
    return find_mnemonic(mnemonic);
}

TEST(MnemonicTable, EveryNameIsFoundAtItsStatementIndex) {
    for (const DirectiveRow& row : directive_table)
        EXPECT_EQ(found(std::string(row.name)), row.index);
    for (const mc6805::InstructionRow& row : mc6805::instruction_table) {
        EXPECT_EQ(found(row.name), statement_of(row.mnemonic)) << row.name;
    }
    EXPECT_EQ(found("END"), statement_end);
    EXPECT_EQ(found("EQU"), statement_equ);
    EXPECT_EQ(found("BRSET"), statement_brset);
    EXPECT_EQ(found("TST"), last_instruction_index);
}

TEST(MnemonicTable, TextsNearANameAreFoundOnlyWhenTheyAreNames) {
    const unsigned char bytes[] = {0x00, '.', '0', 'A', 'Q', 'X', 'Z', 'a', 'z', 0x7F, 0xFF};
    for (std::string_view name : mnemonic_table) {
        const std::string text(name);
        for (size_t at = 0; at < text.size(); ++at) {
            std::string lower = text;
            lower[at] = static_cast<char>(lower[at] - 'A' + 'a');
            EXPECT_EQ(found(lower), searched(lower)) << lower;
            for (unsigned char b : bytes) {
                std::string changed = text;
                changed[at] = static_cast<char>(b);
                EXPECT_EQ(found(changed), searched(changed)) << text << " at " << at;
            }
            EXPECT_EQ(found(text.substr(0, at)), searched(text.substr(0, at))) << text;
        }
        for (unsigned char b : bytes) {
            if (text.size() == mnemonic_text_capacity) break;
            const std::string longer = text + static_cast<char>(b);
            EXPECT_EQ(found(longer), searched(longer)) << longer;
        }
    }
    EXPECT_EQ(found("F"), 0);
    EXPECT_EQ(found(""), 0);
}

TEST(MnemonicTable, EveryShortUpperCaseTextAgreesWithTheSearch) {
    std::string text;
    for (char a = 'A'; a <= 'Z'; ++a) {
        for (char b = 'A'; b <= 'Z'; ++b) {
            for (char c = '@'; c <= 'Z'; ++c) {
                text = std::string{a, b} + (c == '@' ? std::string() : std::string(1, c));
                ASSERT_EQ(found(text), searched(text)) << text;
                text += 'A';
                ASSERT_EQ(found(text), searched(text)) << text;
            }
        }
    }
}

}  // namespace
