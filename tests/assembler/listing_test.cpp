// Listing lines byte for byte on small fixtures, one concern each.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "assembler_fixture.h"
#include "core/products.h"

namespace {

std::string blanks(size_t count) {
    return std::string(count, ' ');
}

// The listing prefix of a statement line at `address` (4 digits), code field
// `code` (up to 6 digits), label and mnemonic: columns 1 to 26.
std::string prefix(const std::string& address, const std::string& code, const std::string& label,
                   const std::string& mnemonic) {
    return address + " " + code + blanks(6 - code.size()) + " " + label + blanks(8 - label.size()) +
           mnemonic + blanks(6 - mnemonic.size());
}

// The listing without its last line (the END line).
std::string listing_before_end() {
    std::string listing = listing_text();
    size_t last = listing.rfind("\r\n", listing.size() - 3);
    return last == std::string::npos ? std::string() : listing.substr(0, last + 2);
}

struct ListingCase {
    const char* name;
    std::string source;   // CR LF form, without the END line
    std::string listing;  // the expected listing, without the END line
};

const std::string long_text = std::string(53, 'A');  // fills columns 27 to 79

const ListingCase listing_cases[] = {
    {"immediate with escaped zero", " LDA #0\r\n", prefix("0000", "A600", "", "LDA") + "#0\r\n"},
    {"label and three-byte code", "START LDA $10 load\r\n",
     prefix("0000", "C60010", "START", "LDA") + "$10 load\r\n"},
    {"seven-character label, five-character mnemonic", "ABCDEFG BRCLR 7,$10,*\r\n",
     prefix("0000", "0F10FD", "ABCDEFG", "BRCLR") + "7,$10,*\r\n"},
    {"operand text copied as written", " NOP    with   blanks  \r\n",
     prefix("0000", "9D", "", "NOP") + "with   blanks  \r\n"},
    {"EQU shows the value, no address", "V EQU $1234\r\n",
     blanks(5) + "1234" + blanks(3) + "V" + blanks(7) + "EQU   $1234\r\n"},
    {"comment line", "* a comment\r\n", blanks(12) + "* a comment\r\n"},
    {"ORG lists the old location", " ORG $100\r\n NOP\r\n",
     prefix("0000", "", "", "ORG") + "$100\r\n" + prefix("0100", "9D", "", "NOP") + "\r\n"},
    {"FCC shows three of five bytes", " FCC 'ABCDE'\r\n",
     prefix("0000", "414243", "", "FCC") + "'ABCDE'\r\n"},
    {"FCB shows three of four bytes", " FCB 1 2 3 4\r\n",
     prefix("0000", "010203", "", "FCB") + "1 2 3 4\r\n"},
    {"FDB shows three of four bytes", " FDB $1234 $5678\r\n",
     prefix("0000", "123456", "", "FDB") + "$1234 $5678\r\n"},
    {"PGE adds an empty line", " PGE\r\n NOP\r\n",
     prefix("0000", "", "", "PGE") + "\r\n\r\n" + prefix("0000", "9D", "", "NOP") + "\r\n"},
    {"79 columns do not wrap", " NOP " + long_text + "\r\n",
     prefix("0000", "9D", "", "NOP") + long_text + "\r\n"},
    {"wrap at column 80", " NOP " + long_text + "BCDEFG\r\n",
     prefix("0000", "9D", "", "NOP") + long_text + "\r\n" + blanks(26) + "BCDEFG\r\n"},
    {"blank at the wrap point is dropped", " NOP " + long_text + " BCD\r\n",
     prefix("0000", "9D", "", "NOP") + long_text + "\r\n" + blanks(26) + "BCD\r\n"},
    {"only one blank is dropped", " NOP " + long_text + "  BCD\r\n",
     prefix("0000", "9D", "", "NOP") + long_text + "\r\n" + blanks(26) + " BCD\r\n"},
    {"line ending after the dropped blank", " NOP " + long_text + " \r\n",
     prefix("0000", "9D", "", "NOP") + long_text + "\r\n" + blanks(26) + "\r\n"},
    {"two wraps", " NOP " + long_text + long_text + "XY\r\n",
     prefix("0000", "9D", "", "NOP") + long_text + "\r\n" + blanks(26) + long_text + "\r\n" +
         blanks(26) + "XY\r\n"},
    {"comment line wraps after 12 blanks", "*" + std::string(66, 'C') + "WXYZ\r\n",
     blanks(12) + "*" + std::string(66, 'C') + "\r\n" + blanks(12) + "WXYZ\r\n"},
    {"comment line drops the blank at the wrap", "*" + std::string(66, 'C') + " \r\n",
     blanks(12) + "*" + std::string(66, 'C') + "\r\n" + blanks(12) + "\r\n"},
};

TEST(AssemblerListing, LinesMatchTheirGoldenText) {
    for (size_t i = 0; i < std::size(listing_cases); ++i) {
        const ListingCase& c = listing_cases[i];
        AssemblyRun run = assemble_text(c.source + " END\r\n");
        ASSERT_TRUE(run.ok) << c.name << " failed with " << run.error_code;
        EXPECT_EQ(listing_before_end(), c.listing) << c.name;
    }
}

TEST(AssemblerListing, NoLineIsLongerThan79) {
    std::string words;
    for (int i = 0; i < 60; ++i) words += "WORD" + std::to_string(i) + " ";
    ASSERT_TRUE(assemble_text(crlf(" NOP " + words + "\n*" + words + "\n END\n")).ok);
    std::string listing = listing_text();
    size_t start = 0;
    for (size_t end; (end = listing.find("\r\n", start)) != std::string::npos; start = end + 2) {
        EXPECT_LE(end - start, 79u) << listing.substr(start, end - start);
    }
    EXPECT_EQ(start, listing.size());
}

TEST(AssemblerListing, OnlyEndLine) {
    AssemblyRun run = assemble_text("  END\r\n");
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(listing_text(), "0000" + blanks(16) + "END" + blanks(3) + "\r\n");
    EXPECT_EQ(object_stream(), std::string("\x00\xFF", 2));
    EXPECT_EQ(products.object_data_byte_count, 0);
    EXPECT_EQ(products.listing_line_count, 1u);
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0], "ASSEMBLE TEST.SRC PASS 1");
    EXPECT_EQ(run.lines[1], "ASSEMBLE TEST.SRC PASS 2");
    EXPECT_EQ(run.lines[2], " TOTAL ERRORS 0");
}

TEST(AssemblerListing, LineCountCountsEveryCrLf) {
    ASSERT_TRUE(assemble_text(" NOP " + long_text + "XY\r\n PGE\r\n END\r\n").ok);
    EXPECT_EQ(products.listing_line_count, 5u);  // NOP, its continuation, PGE, the empty line, END
}

TEST(AssemblerListing, StoreSplitIsSetAfterSuccess) {
    ASSERT_TRUE(assemble_text(crlf(" NOP\n END\n")).ok);
    EXPECT_EQ(listing_buffer.end1, listing_buffer.length);
    EXPECT_EQ(listing_buffer.end2, 0);
}

TEST(AssemblerListing, LoneLineFeedEndsAListingLine) {
    // A bare LF ends the source line for both passes; it never enters a
    // listing line.
    ASSERT_TRUE(assemble_text(" NOP a\n NOP b\r\n END\r\n").ok);
    EXPECT_EQ(listing_text(), prefix("0000", "9D", "", "NOP") + "a\r\n" +
                                  prefix("0001", "9D", "", "NOP") + "b\r\n" +
                                  prefix("0002", "", "", "END") + "\r\n");
}

TEST(AssemblerListing, EndLineWithoutLineEnd) {
    ASSERT_TRUE(assemble_text(" NOP\r\n END").ok);
    EXPECT_EQ(listing_text(),
              prefix("0000", "9D", "", "NOP") + "\r\n" + prefix("0001", "", "", "END") + "\r\n");
}

// Source lines whose text runs across the end of the source's storage block
// 1 are listed as they are anywhere else: the same listing lines, wrapped at
// the same columns, as the same lines near the start of the text.
TEST(AssemblerListing, LinesAcrossTheSourceBlockSplitAreListedWhole) {
    std::string comment = "*";
    while (comment.size() < 150) comment += "C" + std::to_string(comment.size());
    const std::string lines = comment + "\r\n NOP ; " + comment.substr(1, 100) + "\r\n END\r\n";
    // The listing from the long comment on.
    auto tail = [](const std::string& listing) { return listing.substr(listing.rfind("*C1C3")); };
    const std::string pad_line = "*PAD" + std::string(74, 'P') + "\r\n";  // 80 bytes
    ASSERT_TRUE(assemble_text(pad_line + lines).ok);
    const std::string expected = tail(listing_text());
    for (uint32_t before_split = 1; before_split <= 170; before_split += 13) {
        // Padding lines, the last one cut, so that `before_split` bytes of
        // `lines` lie in block 1.
        const uint32_t padding = block1_size - before_split;
        std::string source;
        while (source.size() + pad_line.size() <= padding - pad_line.size()) source += pad_line;
        const uint32_t rest = padding - static_cast<uint32_t>(source.size());
        source += "*PAD" + std::string(rest - 6, 'Q') + "\r\n";
        ASSERT_EQ(source.size(), padding);
        ASSERT_TRUE(assemble_text(source + lines).ok) << before_split;
        EXPECT_EQ(tail(listing_text()), expected) << before_split;
    }
}

}  // namespace
