// The inputs of a disassembly: records, object streams and raw images read
// into the image, their faults named by record; the analysis file read, its
// faults named by line, and a grown analysis giving every name and comment
// in place on the next disassembly.
#include <gtest/gtest.h>

#include "disasm/analysis.h"
#include "disasm/image_input.h"
#include "disasm_support.h"

namespace {

constexpr ImageReadOptions records{false, 0, false};

struct GoodInput {
    const char* what;
    std::string text;
    ImageReadOptions options;
    ImageKind kind;
    std::vector<Placed> bytes;
    std::vector<uint16_t> unprogrammed = {};
};

const GoodInput good_inputs[] = {
    {"S-records with a header, a count and an end",
     "S00600004844521B\r\nS1060080A6FF5A7A\r\nS5030001FB\r\nS9030000FC\r\n", records,
     ImageKind::s_records, {{0x80, {0xA6, 0xFF, 0x5A}}}},
    {"Intel HEX, LF line ends, lower-case digits",
     ":03008000a6ff5a7e\n:00000001FF\n", records, ImageKind::intel_hex,
     {{0x80, {0xA6, 0xFF, 0x5A}}}},
    {"two records that agree where they overlap",
     "S1050080A6FFD5\r\nS1050081FF5A20\r\nS9030000FC\r\n", records, ImageKind::s_records,
     {{0x80, {0xA6, 0xFF, 0x5A}}}},
    {"an object stream: address record, escaped 00, end",
     std::string("\x00\x01\x00\x80\xA6\x00\x00\x9D\x00\xFF", 10), records,
     ImageKind::object_stream, {{0x80, {0xA6, 0x00, 0x9D}}}},
    {"a raw image: its 00 bytes unprogrammed", std::string("\x9D\x00\x4C", 3), {true, 0x100, false},
     ImageKind::raw, {{0x100, {0x9D, 0x00, 0x4C}}}, {0x101}},
    {"a raw image with its 00 bytes kept", std::string("\x9D\x00\x4C", 3), {true, 0x100, true},
     ImageKind::raw, {{0x100, {0x9D, 0x00, 0x4C}}}},
};

TEST(ImageInput, ReadsEachKindIntoTheImage) {
    for (const GoodInput& c : good_inputs) {
        SCOPED_TRACE(c.what);
        const ImageReadResult read = read_image(c.text, c.options);
        ASSERT_TRUE(read.ok) << read.line << ": " << read.message;
        EXPECT_EQ(read.kind, c.kind);
        MemoryImage expected = image_of(c.bytes);
        for (const uint16_t a : c.unprogrammed) expected.unprogrammed[a] = true;
        EXPECT_EQ(read.image.unprogrammed, expected.unprogrammed);
        EXPECT_EQ(read.image.present, expected.present);
        EXPECT_EQ(read.image.bytes, expected.bytes);
    }
}

struct BadInput {
    const char* what;
    std::string text;
    ImageReadOptions options;
    uint32_t line;
    const char* message;  // a part of the message
};

const BadInput bad_inputs[] = {
    {"a checksum that does not match", "S1050080A6FFD5\r\nS1050081FF5A21\r\n", records, 2,
     "checksum"},
    {"an Intel HEX line among S-records", "S1050080A6FFD5\r\n:020081005A23\r\n", records, 2,
     "not an S record"},
    {"two S-records putting different bytes at one address",
     "S1050080A6FFD5\r\nS1040081EE8C\r\n", records, 2, "where line 1 put FF"},
    {"bytes outside 000-7FF", "S10407FF01F4\r\nS1040800AA49\r\n", records, 2,
     "at 800, outside 000-7FF"},
    {"an Intel HEX record of a type not read", ":020000040000FA\r\n", records, 1, "type 04"},
    {"an S2 record", "S2060000809D9D3F\r\n", records, 1, "S2 records"},
    {"text that is no records", "hello\r\n", records, 1, "needs --origin"},
    {"an object stream without its end", std::string("\x00\x01\x00\x80\x9D", 5), records, 0,
     "without its end record"},
    {"an object stream with an unknown record", std::string("\x00\x07\x00\xFF", 4), records, 0,
     "byte 1: 00 07"},
    {"an object stream past 7FF", std::string("\x00\x01\x07\xFF\x9D\x9D\x00\xFF", 8), records, 0,
     "byte 6: byte at 800"},
    {"a raw image running past 7FF", std::string(3, '\x9D'), {true, 0x7FE, false}, 0,
     "run past 7FF"},
};

TEST(ImageInput, FaultsNameTheRecord) {
    for (const BadInput& c : bad_inputs) {
        SCOPED_TRACE(c.what);
        const ImageReadResult read = read_image(c.text, c.options);
        if (c.message[0] == '\0') {
            EXPECT_TRUE(read.ok);
            continue;
        }
        ASSERT_FALSE(read.ok);
        EXPECT_EQ(read.line, c.line);
        EXPECT_NE(read.message.find(c.message), std::string::npos) << read.message;
    }
}

struct BadAnalysis {
    const char* text;
    uint32_t line;
    const char* message;
};

const BadAnalysis bad_analyses[] = {
    {"START 0080\nstart 0090\n", 2, "neither a keyword"},
    {"* names\nTOOLONG8 0080\n", 2, "1 to 7"},
    {"1ST 0080\n", 1, "not starting with a digit"},
    {"START 0080\nSTART 0090\n", 2, "START names 080 on line 1 already"},
    {"START 00G0\n", 1, "not a hexadecimal address"},
    {"START\n", 1, "a name takes one address"},
    {"data 0100 010F\ntext 0108 0110\n", 2, "overlaps the range 100-10F of line 1"},
    {"code 0100 0110\nwords 0110 0111\n", 2, "overlaps"},
    {"code 0100 0110\ncode 0108 0120\n", 2, "overlaps"},
    {"data 0100\n", 1, "data takes FIRST LAST"},
    {"data 0110 0100\n", 1, "ends before it starts"},
    {"text 07F0 0800\n", 1, "passes 7FF"},
    {"comment 0100\n", 1, "comment takes ADDR TEXT"},
    {"jump 0100\n", 1, "neither a keyword"},
};

TEST(Analysis, FaultsNameTheirLine) {
    for (const BadAnalysis& c : bad_analyses) {
        SCOPED_TRACE(c.text);
        Analysis analysis;
        const AnalysisError error = read_analysis(c.text, 0, analysis);
        ASSERT_TRUE(error.failed);
        EXPECT_EQ(error.place.line, c.line);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(Analysis, TakesASymbolFileAndEntriesInsideCode) {
    Analysis analysis;
    const AnalysisError error = read_analysis(
        "COUNT 0064\nDDRA 0004\nIDLE 0091\nSTART 0080\nSTART 0080\n"
        "code 0080 0090\ncode 0085\n\n* a note\ncomment 0080 the program starts here\n",
        0, analysis);
    ASSERT_FALSE(error.failed) << error.message;
    EXPECT_EQ(analysis.names.size(), 4u);
    EXPECT_EQ(analysis.ranges.size(), 2u);
    ASSERT_EQ(analysis.comments.size(), 1u);
    EXPECT_EQ(analysis.comments[0].text, "the program starts here");
}

const char timer_source[] =
    "PORTA   EQU  $00\n"
    "TICKS   EQU  $10\n"
    "        ORG  $80\n"
    "START   LDA  #$FF\n"
    "        CLR  <PORTA\n"
    "        CLR  <TICKS\n"
    "IDLE    BRA  IDLE\n"
    "TIMINT  INC  <TICKS\n"
    "        RTI\n"
    "TABLE   FCB  $9D $9D $81 $4C\n"
    "        ORG  $7F8\n"
    "        FDB  TIMINT\n"
    "        ORG  $7FE\n"
    "        FDB  START\n"
    "        END\n";

TEST(Analysis, AGrownAnalysisGivesEveryNameAndCommentInPlace) {
    const AssembledImage assembled = assemble_to_image(crlf_text(timer_source));
    ASSERT_TRUE(assembled.ok) << assembled.error;
    const Trip first = disassemble_and_check(assembled.image);
    ASSERT_TRUE(first.checked) << first.check_message;
    EXPECT_NE(first.result.source.find("L0080   LDA"), std::string::npos) << first.result.source;

    Analysis analysis;
    ASSERT_FALSE(read_analysis("START 0080\nIDLE 0086\nTIMINT 0088\nTICKS 0010\n"
                               "comment 0080 the program starts here\n"
                               "comment 0088 one more tick\n"
                               "code 008B 008E\n",
                               0, analysis)
                     .failed);
    DisassemblyOptions options;
    options.analysis = &analysis;
    const Trip second = disassemble_and_check(assembled.image, options);
    ASSERT_TRUE(second.result.ok) << second.result.message;
    EXPECT_TRUE(second.checked) << second.check_message;
    const std::string& s = second.result.source;
    for (const char* expected :
         {"TICKS   EQU  $10", "START   LDA  #$FF          0080 the program starts here",
          "CLR  <TICKS", "IDLE    BRA  IDLE", "TIMINT  INC  <TICKS        0088 one more tick",
          "FDB  TIMINT", "FDB  START", "NOP                008B", "NOP                008C",
          "RTS                008D", "INCA               008E"}) {
        EXPECT_NE(s.find(expected), std::string::npos) << expected << "\n" << s;
    }
    // Forced to data, the same bytes are FCB again.
    Analysis as_data;
    ASSERT_FALSE(read_analysis("data 0086 0087\n", 0, as_data).failed);
    options.analysis = &as_data;
    const Trip third = disassemble_and_check(assembled.image, options);
    ASSERT_TRUE(third.checked) << third.check_message;
    EXPECT_NE(third.result.source.find("FCB  $20 $FE       0086"), std::string::npos)
        << third.result.source;
}

TEST(Analysis, TwoNamesOfOneAddressKeepTheFirstAndAnEquate) {
    const AssembledImage assembled = assemble_to_image(crlf_text(timer_source));
    ASSERT_TRUE(assembled.ok);
    Analysis analysis;
    ASSERT_FALSE(read_analysis("MAIN 0080\nSTART 0080\n", 0, analysis).failed);
    DisassemblyOptions options;
    options.analysis = &analysis;
    const Trip trip = disassemble_and_check(assembled.image, options);
    ASSERT_TRUE(trip.checked) << trip.check_message;
    EXPECT_NE(trip.result.source.find("MAIN    LDA"), std::string::npos) << trip.result.source;
    EXPECT_NE(trip.result.source.find("START   EQU  $80"), std::string::npos) << trip.result.source;
    ASSERT_EQ(trip.result.notes.size(), 1u);
    EXPECT_NE(trip.result.notes[0].find("MAIN"), std::string::npos);
}

}  // namespace
