// The symbol file: the one writer and reader that quillmor-asm --symbols and
// quillmor-unit --symbols share.
#include "formats/symbol_file.h"

#include <gtest/gtest.h>

namespace {

TEST(SymbolFile, WritesSortedLinesThatReadBack) {
    const std::vector<SymbolEntry> entries = {{"TICKS", 0x10}, {"IDLE", 0x91}, {"BIG", 0xFFFF}};
    const std::string text = symbol_file_text(entries);
    EXPECT_EQ(text, "BIG FFFF\nIDLE 0091\nTICKS 0010\n");
    std::vector<SymbolEntry> read;
    SymbolFileError error;
    ASSERT_TRUE(read_symbol_file(text, read, error)) << error.message;
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].name, "IDLE");
    EXPECT_EQ(read[1].value, 0x91);
}

TEST(SymbolFile, ReadsWhatAHandMightWriteAndRefusesTheRest) {
    struct Case {
        const char* text;
        size_t entries;  // read, or the line of the error when `line` is set
        uint32_t line;
    };
    const Case cases[] = {
        {"A 1\r\n\n  B\t7ff\r\n", 2, 0},
        {"", 0, 0},
        {"A 1\nB\n", 0, 2},
        {"A 12345\n", 0, 1},
        {"A $10\n", 0, 1},
        {"A 10 extra\n", 0, 1},
        {"A G1\n", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<SymbolEntry> read;
        SymbolFileError error{};
        const bool ok = read_symbol_file(c.text, read, error);
        EXPECT_EQ(ok, c.line == 0);
        if (ok) {
            EXPECT_EQ(read.size(), c.entries);
        } else {
            EXPECT_EQ(error.line, c.line);
            EXPECT_TRUE(read.empty());
        }
    }
}

}  // namespace
