// Instruction encodings and directive bytes on one-concern sources: each case
// is the lines before END and the data bytes the object stream must carry.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "assembler_fixture.h"
#include "core/products.h"

namespace {

struct BytesCase {
    const char* lines;  // source lines before " END", "\n" for each CR LF
    const char* bytes;  // the object stream's data bytes
};

const BytesCase bytes_cases[] = {
    // Mode selection from the written operand.
    {" LDA #0", "A6 00"},
    {" LDA #-1", "A6 FF"},
    {" LDA #$FF00", "A6 00"},
    {" LDA $10", "C6 00 10"},
    {" LDA <$10", "B6 10"},
    {" INC <$10", "3C 10"},
    {" LDA ,X", "F6"},
    {" LDA <5,X", "E6 05"},
    {" LDA 5,X", "D6 00 05"},
    {" LDA 5,Y", "D6 00 05"},
    {" STA $1234,X", "D7 12 34"},
    {" CLR ,X comment", "7F"},
    {" NOP any text, #here", "9D"},
    {" TAX", "97"},
    {" LSLA", "48"},
    {" JSR <$20", "BD 20"},
    {" JMP $07FF", "CC 07 FF"},
    // Branches: displacement from the end of the instruction.
    {"L BRA L", "20 FE"},
    {" BRA *+129", "20 7F"},
    {" ORG $100\n BRA *-126", "20 80"},
    {" BSR *", "AD FE"},
    {" BIH *+2", "2F 00"},
    // Bit forms: opcode base + 2n; the address is always direct.
    {" BSET 3,$10", "16 10"},
    {" BCLR 0,$FF", "11 FF"},
    {" BRSET 0,0,*", "00 00 FD"},
    {" BRCLR 7,$10,*", "0F 10 FD"},
    {" BRSET 1,$20,*+130", "02 20 7F"},
    {" ORG $100\n BRCLR 2,$20,*-125", "05 20 80"},
    // Directives.
    {" FCB 1 2 3", "01 02 03"},
    {" FCB 1 2 3  comment 4", "01 02 03"},
    {" FCB -1", "FF"},
    {" FCB", ""},
    {" FDB $1234", "12 34"},
    {" FDB 1 $FFFF", "00 01 FF FF"},
    {" FCC /AB/", "41 42"},
    {" FCC 'AB", "41 42"},
    {" FCC //", ""},
    {" FCC /A B/", "41 20 42"},
    {" FCC XABX", "41 42"},
    {"V EQU $1234\n FDB V", "12 34"},
    {"A EQU B\nB NOP\n FDB A", "9D 00 00"},
    {" RMB 2\nL FDB L", "00 02"},
    {"L ORG $10\n FDB L", "00 00"},
};

TEST(AssemblerEncoding, GeneratesTheBytesOfEachCase) {
    for (size_t i = 0; i < std::size(bytes_cases); ++i) {
        const BytesCase& c = bytes_cases[i];
        AssemblyRun run = assemble_text(crlf(std::string(c.lines) + "\n END\n"));
        ASSERT_TRUE(run.ok) << "case " << i << ": " << c.lines << " failed with " << run.error_code;
        EXPECT_EQ(hex_bytes(object_data()), c.bytes) << "case " << i << ": " << c.lines;
    }
}

TEST(AssemblerEncoding, EscapesDataByteZeroInTheStream) {
    ASSERT_TRUE(assemble_text(crlf(" LDA #0\n END\n")).ok);
    EXPECT_EQ(object_stream(), std::string("\xA6\x00\x00\x00\xFF", 5));
}

TEST(AssemblerEncoding, OrgAndRmbWriteLoadAddressRecords) {
    ASSERT_TRUE(assemble_text(crlf(" ORG $100\n NOP\n RMB 0\n RMB 3\n END\n")).ok);
    EXPECT_EQ(object_stream(),
              std::string("\x00\x01\x01\x00\x9D\x00\x01\x01\x01\x00\x01\x01\x04\x00\xFF", 15));
}

TEST(AssemblerEncoding, EquAndPgeAddNothingToTheStream) {
    ASSERT_TRUE(assemble_text(crlf("V EQU $1234\n PGE\n END\n")).ok);
    EXPECT_EQ(object_stream(), std::string("\x00\xFF", 2));
}

TEST(AssemblerEncoding, LinesAfterEndAreNotAssembled) {
    AssemblyRun run = assemble_text(crlf(" NOP\n END\n this is no statement\n\n"));
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(hex_bytes(object_data()), "9D");
}

TEST(AssemblerEncoding, LastUsableAddressIs7FF) {
    ASSERT_TRUE(assemble_text(crlf(" ORG $7FF\n NOP\n END\n")).ok);
    ASSERT_TRUE(assemble_text(crlf(" ORG $800\n END\n")).ok);
    ASSERT_TRUE(assemble_text(crlf(" ORG $7FE\n FDB 1\n END\n")).ok);
    ASSERT_TRUE(assemble_text(crlf(" ORG $7FD\n FCC /ABC/\n END\n")).ok);
}

TEST(AssemblerEncoding, CountsDataBytesOfPassTwo) {
    ASSERT_TRUE(assemble_text(crlf(" LDA #0\n FCC /ABCDE/\n RMB 4\nV EQU 1\n END\n")).ok);
    EXPECT_EQ(products.object_data_byte_count, 7);
}

}  // namespace
