// Every error code the assembler can raise: the source, the pass whose PASS
// line the diagnostic follows, the code shown and the line shown.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "assembler/assembler_state.h"
#include "assembler/source_reader.h"
#include "assembler_fixture.h"
#include "core/products.h"
#include "core/text_store.h"
#include "platform/sound.h"

namespace {

struct ErrorCase {
    const char* source;  // "\n" for each CR LF; no trailing "\n": the last line has no line end
    int pass;
    int code;
    const char* shown;  // the line text in the diagnostic
};

const ErrorCase error_cases[] = {
    {" FOO\n END\n", 1, 0, " FOO"},
    {" lda #1\n END\n", 1, 0, " lda #1"},
    {" F\n END\n", 1, 0, " F"},
    {" NOP\n", 1, 1, " NOP"},
    {" NOP", 1, 1, " NOP"},
    {" NOP\n* last line a comment\n", 1, 1, ""},
    {" NOP\n\n END\n", 1, 1, ""},
    {" NOP\n   \n END\n", 1, 1, "   "},
    {"", 1, 1, ""},
    {"1ABC NOP\n END\n", 1, 2, "1ABC NOP"},
    {"abc NOP\n END\n", 1, 2, "abc NOP"},
    {" LDA +*\n END\n", 2, 2, " LDA +*"},
    {" LDA --1\n END\n", 2, 2, " LDA --1"},
    {" LDA 'A'\n END\n", 2, 2, " LDA 'A'"},
    {" BSET\n END\n", 2, 2, " BSET"},
    {" BRSET\n NOP\n END\n", 2, 2, " BRSET"},
    {" BRSET\n END\n", 2, 2, " BRSET"},  // pass 1 does not carry the line into the next
    {" BSET 1,<$10\n END\n", 2, 2, " BSET 1,<$10"},
    {"Ab NOP\n END\n", 1, 3, "Ab NOP"},
    {" LDA A$\n END\n", 2, 3, " LDA A$"},
    {"ABCDEFGH NOP\n END\n", 1, 4, "ABCDEFGH NOP"},
    {" LDA ABCDEFGH\n END\n", 2, 4, " LDA ABCDEFGH"},
    {" ORG $7FF\n LDA #1\n END\n", 1, 5, " LDA #1"},
    {" ORG $800\n NOP\n END\n", 1, 5, " NOP"},
    {" ORG $801\n END\n", 1, 5, " ORG $801"},
    {" ORG $7FF\n FDB 1\n END\n", 1, 5, " FDB 1"},
    {" ORG $7FF\n FCC /AB/\n END\n", 1, 5, " FCC /AB/"},
    {" RMB 2049\n END\n", 1, 5, " RMB 2049"},
    {" RMB 100\n RMB 65535\n END\n", 1, 5, " RMB 65535"},
    {" FCB 1,2\n END\n", 2, 5, " FCB 1,2"},
    {" FDB 1]\n END\n", 2, 5, " FDB 1]"},
    {"LABEL\n END\n", 1, 6, "LABEL"},
    {"LABEL   \n END\n", 1, 6, "LABEL   "},
    {" ABCDEF\n END\n", 1, 7, " ABCDEF"},
    {" LDA 123456\n END\n", 2, 8, " LDA 123456"},
    {" ORG 123456\n END\n", 1, 8, " ORG 123456"},
    {" LDA 65536\n END\n", 2, 9, " LDA 65536"},
    {" LDA $12345\n END\n", 2, 10, " LDA $12345"},
    {" LDA %11111111111111111\n END\n", 2, 11, " LDA %11111111111111111"},
    {" LDA\n END\n", 1, 12, " LDA"},
    {"V EQU\n END\n", 2, 12, "V EQU"},
    {" ORG START\n END\n", 1, 13, " ORG START"},
    {" ORG\n END\n", 1, 13, " ORG"},
    {" RMB -1\n END\n", 1, 13, " RMB -1"},
    {" ORG $100+2\n END\n", 1, 14, " ORG $100+2"},
    {" ORG 1,2\n END\n", 1, 14, " ORG 1,2"},
    {" FCC\n END\n", 1, 15, " FCC"},
    {"A NOP\nA NOP\n END\n", 1, 16, "A NOP"},
    {" LDA NOWHERE\n END\n", 2, 17, " LDA NOWHERE"},
    {" EQU 5\n END\n", 1, 17, " EQU 5"},
    {" FCB '  1\n END\n", 2, 19, " FCB '  1"},
    {" LDA #256\n END\n", 2, 20, " LDA #256"},
    {" LDA <$100\n END\n", 2, 20, " LDA <$100"},
    {" FCB 256\n END\n", 2, 20, " FCB 256"},
    {" BRA *+130\n END\n", 2, 20, " BRA *+130"},
    {" ORG $100\n BRA *-127\n END\n", 2, 20, " BRA *-127"},
    {" BRSET 0,$10,*+131\n END\n", 2, 20, " BRSET 0,$10,*+131"},
    {" LDA V\nV EQU 1\n END\n", 2, 21, " LDA V"},
    {"V EQU V\n END\n", 2, 21, "V EQU V"},
    {" LDA ,Y\n END\n", 1, 23, " LDA ,Y"},
    {" STA #1\n END\n", 1, 26, " STA #1"},
    {" JMP #1\n END\n", 1, 26, " JMP #1"},
    {" BRA #1\n END\n", 1, 26, " BRA #1"},
    {" INC $10\n END\n", 1, 27, " INC $10"},
    {" INC 5,X\n END\n", 1, 30, " INC 5,X"},
    {" BSET 8,$10\n END\n", 2, 31, " BSET 8,$10"},
};

TEST(AssemblerErrors, EachShowsItsCodeInItsPass) {
    for (size_t i = 0; i < std::size(error_cases); ++i) {
        const ErrorCase& c = error_cases[i];
        AssemblyRun run = assemble_text(crlf(c.source));
        ASSERT_FALSE(run.ok) << "case " << i << ": " << c.source;
        EXPECT_EQ(run.error_code, c.code) << "case " << i << ": " << c.source;
        EXPECT_EQ(run.error_pass, c.pass) << "case " << i << ": " << c.source;
        EXPECT_EQ(run.diagnostic_line, c.shown) << "case " << i << ": " << c.source;
    }
}

TEST(AssemblerErrors, DiagnosticIsTwoLinesUnderThePassLineWithABeep) {
    AssemblyRun run = assemble_text(crlf(" NOP\n FOO\n END\n"));
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0], "ASSEMBLE TEST.SRC PASS 1");
    EXPECT_EQ(run.lines[1], "  FOO");
    EXPECT_EQ(run.lines[2], " ERROR: UNKNOWN MNEMONIC" + std::string(34, ' ') + "' ERC(0)");
    ASSERT_EQ(sound_recorded_tones().size(), 1u);
    EXPECT_EQ(sound_recorded_tones()[0].frequency, 2000);
    EXPECT_EQ(sound_recorded_tones()[0].ticks, 2);
}

TEST(AssemblerErrors, PassTwoErrorFollowsThePassTwoLine) {
    AssemblyRun run = assemble_text(crlf(" LDA #256\n END\n"));
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_EQ(run.lines[1], "ASSEMBLE TEST.SRC PASS 2");
    EXPECT_EQ(run.lines[3], " ERROR: 8 BIT OPERAND OVERFLOW" + std::string(28, ' ') + "' ERC(20)");
}

TEST(AssemblerErrors, ShowsAtMost80BytesOfTheLine) {
    std::string line = " FOO " + std::string(95, 'X');
    AssemblyRun run = assemble_text(crlf(line + "\n END\n"));
    EXPECT_EQ(run.diagnostic_line, line.substr(0, 80));
}

TEST(AssemblerErrors, LineTextStopsAtAControlByte) {
    AssemblyRun run = assemble_text(crlf(" FOO \tBAR\n END\n"));
    EXPECT_EQ(run.error_code, 0);
    EXPECT_EQ(run.diagnostic_line, " FOO ");
}

TEST(AssemblerErrors, FailedRunLeavesProductsEmptyAndTheMarkSet) {
    ASSERT_TRUE(assemble_text(crlf(" NOP\n END\n")).ok);
    ASSERT_GT(listing_buffer.length, 0u);
    AssemblyRun run = assemble_text(crlf(" NOP\n LDA #256\n END\n"));
    ASSERT_FALSE(run.ok);
    EXPECT_EQ(listing_buffer.length, 0u);
    EXPECT_EQ(listing_buffer.end1, 0);
    EXPECT_EQ(listing_buffer.end2, 0);
    EXPECT_EQ(products.listing_line_count, 0u);
    EXPECT_EQ(products.object_length, 0);
    EXPECT_EQ(products.object_data_byte_count, 0);
    EXPECT_TRUE(products.error_mark.error_flag);
    EXPECT_EQ(linear_index(products.error_mark.error_line_position),
              6u);  // the start of the second line
}

TEST(AssemblerErrors, MissingEndLeavesTheMarkAtTheEndOfTheText) {
    std::string text = crlf(" NOP\n NOP\n");
    assemble_text(text);
    EXPECT_EQ(linear_index(products.error_mark.error_line_position), text.size());
    std::string ending_in_comment = crlf(" NOP\n* comment\n");
    assemble_text(ending_in_comment);
    EXPECT_EQ(linear_index(products.error_mark.error_line_position), ending_in_comment.size());
}

TEST(AssemblerErrors, NextRunClearsTheFlag) {
    assemble_text(crlf(" FOO\n END\n"));
    ASSERT_TRUE(products.error_mark.error_flag);
    ASSERT_TRUE(assemble_text(crlf(" END\n")).ok);
    EXPECT_FALSE(products.error_mark.error_flag);
}

}  // namespace
