// The code found in hand-made images equals the code worked out by hand:
// what the vectors and the entries reach along every path, a data table
// between two routines left as data, code reached only through an interrupt
// vector, and the bytes that cannot be written as instructions (an illegal
// opcode, an instruction inside another, one cut off) written as FCB with
// the reason, still coming back exactly.
#include <gtest/gtest.h>

#include <set>

#include "disasm/code_finder.h"
#include "disasm_support.h"

namespace {

struct CodeCase {
    const char* what;
    std::vector<Placed> image;
    std::vector<uint16_t> entries;
    std::set<uint16_t> code;            // instruction starts, by hand
    std::set<uint16_t> written;         // lines written as instructions, by hand
    const char* remark;                 // a remark the source must hold, or ""
};

const CodeCase code_cases[] = {
    {"a data table between two routines, a handler reached by its vector only",
     {{0x100, {0xA6, 0x01,          // 100 LDA #$01
               0xCD, 0x01, 0x20,    // 102 JSR $0120
               0x20, 0xFE}},        // 105 BRA $0105
      {0x107, {0x9D, 0x9D, 0xA6, 0x4C, 0x81, 0x48, 0x45, 0x4C, 0x4C, 0x4F}},  // table
      {0x120, {0x4C,                // 120 INCA
               0x81}},              // 121 RTS
      {0x130, {0x3C, 0x10,          // 130 INC <$10
               0x80}},              // 132 RTI
      {0x7F8, {0x01, 0x30}},        // timer vector -> 130
      {0x7FE, {0x01, 0x00}}},       // reset vector -> 100
     {},
     {0x100, 0x102, 0x105, 0x120, 0x121, 0x130, 0x132},
     {0x100, 0x102, 0x105, 0x120, 0x121, 0x130, 0x132},
     "timer vector"},
    {"branches both ways, BRSET to a target, BRN going on only, SWI going on",
     {{0x200, {0x27, 0x03,          // 200 BEQ $0205
               0x21, 0x10,          // 202 BRN $0214 (never taken)
               0x83,                // 204 SWI
               0x02, 0x00, 0x02,    // 205 BRSET 1,$00,$020A
               0x81,                // 208 RTS
               0x9D,                // 209 data: passed over by the BRSET
               0x80}},              // 20A RTI
      {0x214, {0x9D}},              // the BRN's target: not a path
      {0x7FE, {0x02, 0x00}}},
     {},
     {0x200, 0x202, 0x204, 0x205, 0x208, 0x20A},
     {0x200, 0x202, 0x204, 0x205, 0x208, 0x20A},
     ""},
    {"an indexed jump ends its path and is marked",
     {{0x300, {0xAE, 0x02,          // 300 LDX #$02
               0xDC, 0x03, 0x10,    // 302 JMP $0310,X
               0x20, 0x00}},        // 305 data after the jump
      {0x7FE, {0x03, 0x00}}},
     {},
     {0x300, 0x302},
     {0x300, 0x302},
     "jump table"},
    {"an entry given by the user",
     {{0x400, {0x9D, 0x81}},         // 400 NOP, 401 RTS
      {0x410, {0x4F, 0x81}}},        // 410 CLRA, 411 RTS: no vector reaches it
     {0x410},
     {0x410, 0x411},
     {0x410, 0x411},
     ""},
    {"an illegal opcode ends the path and is FCB",
     {{0x100, {0x9D, 0x31, 0x9D}},   // 100 NOP, 101 opcode 31 is none
      {0x7FE, {0x01, 0x00}}},
     {},
     {0x100},
     {0x100},
     "illegal opcode"},
    {"bytes that end one instruction and start another",
     {{0x100, {0xA6, 0x9D,           // 100 LDA #$9D ...
               0x20, 0xFD}},         // 102 BRA $0101: runs the 9D as a NOP
      {0x7FE, {0x01, 0x00}}},
     {},
     {0x100, 0x101, 0x102},
     {0x101, 0x102},
     "would be LDA #$9D, but 0101 starts another instruction"},
    {"an instruction cut off by the end of the image",
     {{0x1FD, {0x9D, 0xC6, 0x01}},   // 1FD NOP, 1FE LDA ext needs 200
      {0x7FE, {0x01, 0xFD}}},
     {},
     {0x1FD},
     {0x1FD},
     "LDA of 3 bytes, cut off"},
    {"a path that runs into the vectors stops there",
     {{0x7F6, {0x9D, 0x9D}},
      {0x7F8, {0x07, 0xF6, 0x07, 0xF6, 0x07, 0xF6, 0x07, 0xF6}}},
     {},
     {0x7F6, 0x7F7},
     {0x7F6, 0x7F7},
     "reset vector"},
};

TEST(CodeFound, IsTheCodeWorkedOutByHand) {
    for (const CodeCase& c : code_cases) {
        SCOPED_TRACE(c.what);
        const MemoryImage image = image_of(c.image);
        std::vector<uint16_t> entries = vector_entries(image);
        entries.insert(entries.end(), c.entries.begin(), c.entries.end());
        std::array<bool, chip_address_count> not_code{};
        for (uint32_t a = vectors_start; a < chip_address_count; ++a) not_code[a] = image.present[a];
        const CodeMap map = find_code(image, entries, not_code);
        std::set<uint16_t> found;
        for (uint32_t a = 0; a < chip_address_count; ++a) {
            if (map.marks[a] == CodeMark::instruction) found.insert(static_cast<uint16_t>(a));
        }
        EXPECT_EQ(found, c.code);

        DisassemblyOptions options;
        options.entries = c.entries;
        const Trip trip = disassemble_and_check(image, options);
        ASSERT_TRUE(trip.result.ok) << trip.result.message;
        EXPECT_TRUE(trip.checked) << trip.check_message << "\n" << trip.result.source;
        EXPECT_EQ(instruction_line_addresses(trip.result.source), c.written) << trip.result.source;
        EXPECT_NE(trip.result.source.find(c.remark), std::string::npos) << trip.result.source;
    }
}

TEST(CodeFound, TargetsAndReferencedDataGetLabelsAndRegistersTheirNames) {
    const MemoryImage image = image_of({
        {0x100, {0xB6, 0x00,         // LDA <PORTA
                 0xC7, 0x07, 0x84,   // STA MOR
                 0xD6, 0x01, 0x20,   // LDA TABLE,X
                 0xC6, 0x00, 0x40,   // LDA $0040 (RAM)
                 0x26, 0xF3,         // BNE $0100
                 0x81}},
        {0x120, {0x01, 0x02, 0x03}},
        {0x7FE, {0x01, 0x00}},
    });
    const Trip trip = disassemble_and_check(image);
    ASSERT_TRUE(trip.result.ok) << trip.result.message;
    EXPECT_TRUE(trip.checked) << trip.check_message;
    const std::string& s = trip.result.source;
    for (const char* expected :
         {"PORTA   EQU  $00", "L0040   EQU  $40", "MOR     EQU  $0784", "LDA  <PORTA",
          "STA  MOR", "LDA  L0120,X", "L0120   FCB  $01 $02 $03", "L0100   LDA", "BNE  L0100",
          "        ORG  $0100", "FDB  L0100         07FE reset vector"}) {
        EXPECT_NE(s.find(expected), std::string::npos) << expected << "\n" << s;
    }
    // CR LF line ends only; fields in the examples' columns.
    for (size_t k = 0; k < s.size(); ++k) {
        if (s[k] == '\n') {
            ASSERT_TRUE(k > 0 && s[k - 1] == '\r') << k;
        }
    }
}

}  // namespace
