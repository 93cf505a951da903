// The three stores the assembler fills: the listing store (120000 bytes),
// the object buffer (4002 bytes) and the symbol table (501 entries). A source
// that fills one exactly assembles; one byte or entry more stops the run with
// a diagnostic, leaves the products empty and writes nothing past the store.
#include <gtest/gtest.h>

#include <string>

#include "assembler/symbol_table.h"
#include "assembler_fixture.h"
#include "core/products.h"
#include "core/text_store.h"

namespace {

// 7997 comment lines "*" (15 listing bytes each), one comment line of
// `last_comment_length` bytes, then END (28 listing bytes).
std::string comment_source(int last_comment_length) {
    std::string source;
    for (int i = 0; i < 7997; ++i) source += "*\r\n";
    source += std::string(static_cast<size_t>(last_comment_length), '*') + "\r\n";
    source += " END\r\n";
    return source;
}

TEST(AssemblerCapacity, ListingStoreFilledExactly) {
    ASSERT_TRUE(assemble_text(comment_source(3)).ok);
    EXPECT_EQ(listing_buffer.length, listing_capacity);
    EXPECT_EQ(listing_buffer.end1, block1_size);
    EXPECT_EQ(listing_buffer.end2, listing_capacity - block1_size);
}

TEST(AssemblerCapacity, ListingStoreOverflowStopsTheRun) {
    // The two spare storage bytes after the stated maximum stay untouched.
    uint8_t* spare = byte_ptr(listing_buffer, pos_from_index(listing_capacity));
    spare[0] = 0x5A;
    spare[1] = 0xA5;
    AssemblyRun run = assemble_text(comment_source(4));
    ASSERT_FALSE(run.ok);
    EXPECT_EQ(run.error_code, 32);
    EXPECT_EQ(run.error_pass, 2);
    EXPECT_EQ(run.diagnostic_line, " END");  // its 28 bytes no longer fit
    EXPECT_EQ(run.lines.back(), " ERROR: LISTING STORE FULL" + std::string(32, ' ') + "' ERC(31)");
    EXPECT_EQ(spare[0], 0x5A);
    EXPECT_EQ(spare[1], 0xA5);
    EXPECT_EQ(listing_buffer.length, 0u);
    EXPECT_EQ(products.listing_line_count, 0u);
    EXPECT_EQ(products.object_length, 0);
}

// `lines` lines of 16 zero bytes: 32 stream bytes each.
std::string zero_source(int lines) {
    std::string source;
    for (int i = 0; i < lines; ++i) {
        source += " FCB";
        for (int b = 0; b < 16; ++b) source += " 0";
        source += "\r\n";
    }
    return source + " END\r\n";
}

TEST(AssemblerCapacity, ObjectBufferFilledExactly) {
    ASSERT_TRUE(assemble_text(zero_source(125)).ok);  // 125 * 32 + 2 = 4002
    EXPECT_EQ(products.object_length, object_buffer_size);
    EXPECT_EQ(products.object_data_byte_count, 2000);
}

TEST(AssemblerCapacity, ObjectBufferOverflowStopsTheRun) {
    AssemblyRun run = assemble_text(" NOP\r\n" + zero_source(125));
    ASSERT_FALSE(run.ok);
    EXPECT_EQ(run.error_code, 33);
    EXPECT_EQ(run.error_pass, 2);
    EXPECT_EQ(run.lines.back(), " ERROR: OBJECT BUFFER FULL" + std::string(32, ' ') + "' ERC(32)");
    EXPECT_EQ(run.diagnostic_line, " END");  // the last record no longer fits
    EXPECT_EQ(products.object_length, 0);
    EXPECT_EQ(products.object_data_byte_count, 0);
    EXPECT_EQ(listing_buffer.length, 0u);
}

std::string label_source(int labels, const std::string& more_lines = "") {
    std::string source;
    for (int i = 0; i < labels; ++i) source += "L" + std::to_string(i) + " NOP\r\n";
    return source + more_lines + " END\r\n";
}

TEST(AssemblerCapacity, SymbolTableFilledExactly) {
    const AssemblyRun run = assemble_text(label_source(symbol_table_size));
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.symbol_table.symbol_count, symbol_table_size);
}

TEST(AssemblerCapacity, SymbolTableOverflowStopsTheRun) {
    AssemblyRun run = assemble_text(label_source(symbol_table_size + 1));
    ASSERT_FALSE(run.ok);
    EXPECT_EQ(run.error_code, 34);
    EXPECT_EQ(run.error_pass, 1);
    EXPECT_EQ(run.diagnostic_line, "L501 NOP");
    EXPECT_EQ(run.lines.back(), " ERROR: SYMBOL TABLE FULL" + std::string(33, ' ') + "' ERC(33)");
    EXPECT_EQ(run.symbol_table.symbol_count, symbol_table_size);
    EXPECT_EQ(listing_buffer.length, 0u);
}

TEST(AssemblerCapacity, DuplicateIsReportedBeforeAFullTable) {
    AssemblyRun run = assemble_text(label_source(symbol_table_size, "L7 NOP\r\n"));
    EXPECT_EQ(run.error_code, 16);
}

}  // namespace
