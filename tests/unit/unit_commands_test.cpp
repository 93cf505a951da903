// Each command of the unit's prompt, with its echo and its replies.
#include <gtest/gtest.h>

#include "chip/chip.h"
#include "link_support.h"

namespace unit_test {
namespace {

const std::string prompt = "\r\n:";

TEST(UnitCommands, ClearEmptiesEpromKeepsRamAndDeletesBreakpoints) {
    TestLink link;
    cpu_store_by_unit(link.unit.cpu, 0x080, 0x11);
    cpu_store_by_unit(link.unit.cpu, 0x7FF, 0x22);
    cpu_store_by_unit(link.unit.cpu, 0x050, 0x33);
    link.send("B1123\r");
    EXPECT_EQ(link.send("C"), "C\r\nCLEARED" + prompt);
    EXPECT_EQ(link.unit.cpu.memory[0x080], 0x00);
    EXPECT_EQ(link.unit.cpu.memory[0x7FF], 0x00);
    EXPECT_EQ(link.unit.cpu.memory[0x050], 0x33);
    EXPECT_FALSE(link.unit.breakpoint_set[0]);
}

TEST(UnitCommands, LoadReadsEscapesAndAddressRecords) {
    TestLink link;
    EXPECT_EQ(link.send("L"), "L\x80");
    // LDA #0 at 0x000 (no address record yet), then 0x00 bytes at 0x200.
    const std::string stream =
        std::string("\xA6\x00\x00", 3) + object_stream({{0x200, {0x00, 0x01, 0xFF}}});
    EXPECT_EQ(link.send(stream), "\r\n0005 BYTES LOADED" + prompt);
    // 0x000 and 0x001 are ports A and B: the bytes reach their latches.
    EXPECT_EQ(cpu_port_latch(link.unit.cpu, 0), 0xA6);
    EXPECT_EQ(cpu_port_latch(link.unit.cpu, 1), 0x00);
    EXPECT_EQ(link.unit.cpu.memory[0x200], 0x00);
    EXPECT_EQ(link.unit.cpu.memory[0x201], 0x01);
    EXPECT_EQ(link.unit.cpu.memory[0x202], 0xFF);
}

TEST(UnitCommands, LoadCountsBytesItCannotStore) {
    TestLink link;
    link.send("L");
    const std::string stream =
        object_stream({{0x7FE, {0x01, 0x02, 0x03, 0x04}},  // two past the top
                       {0x790, {0x55}},                    // bootstrap ROM
                       {0x100, {0x66}}});
    EXPECT_EQ(link.send(stream), "\r\n0003 BYTES LOADED\r\n0003 BYTES OUT OF RANGE" + prompt);
    EXPECT_EQ(link.unit.cpu.memory[0x7FF], 0x02);
    EXPECT_EQ(link.unit.cpu.memory[0x790], 0x00);
}

TEST(UnitCommands, LoadOfAnEmptyObjectAndAnUnknownEscapePair) {
    TestLink link;
    link.send("L");
    EXPECT_EQ(link.send(std::string("\x00\x07\x11\x00\xFF", 5)), "\r\n0001 BYTES LOADED" + prompt);
    EXPECT_EQ(cpu_port_latch(link.unit.cpu, 0), 0x11);
    link.send("L");
    EXPECT_EQ(link.send(std::string("\x00\xFF", 2)), "\r\n0000 BYTES LOADED" + prompt);
}

TEST(UnitCommands, SetAndDeleteBreakpoints) {
    TestLink link;
    EXPECT_EQ(link.send("B"), "B\r\nSET BREAKPOINT NR:");
    EXPECT_EQ(link.send("4"), "");  // only 1 to 3
    EXPECT_EQ(link.send("2"), "2 ADR:");
    EXPECT_EQ(link.send("1G2"), "12");  // G is no hex digit
    EXPECT_EQ(link.send("\b"), "\b \b");
    EXPECT_EQ(link.send("A3\r"), "A3\r\nBREAKPOINT 2 AT 1A3" + prompt);
    EXPECT_TRUE(link.unit.breakpoint_set[1]);
    EXPECT_EQ(link.unit.breakpoints[1], 0x1A3);
    EXPECT_EQ(link.send("B3FFF\r"),
              "B\r\nSET BREAKPOINT NR:3 ADR:FFF\r\nBREAKPOINT 3 AT 7FF" + prompt);

    EXPECT_EQ(link.send("D"), "D\r\nDELETE [B]REAKPOINT:");
    EXPECT_EQ(link.send("B"), "B\r\nDELETE BREAKPOINT NR:");
    EXPECT_EQ(link.send("2"), "2 CONFIRM:");
    EXPECT_EQ(link.send("\r"), "\r\nBREAKPOINT 2 DELETED\r\nDELETE BREAKPOINT NR:");
    EXPECT_FALSE(link.unit.breakpoint_set[1]);
    EXPECT_EQ(link.send("3\x1B"), "3 CONFIRM:" + prompt);  // ESC keeps it
    EXPECT_TRUE(link.unit.breakpoint_set[2]);
    EXPECT_EQ(link.send("DX"), "D\r\nDELETE [B]REAKPOINT:\r\n?" + prompt);
}

TEST(UnitCommands, MemoryShowsAndChangesBytesAndWrapsAtTheTop) {
    TestLink link;
    cpu_store_by_unit(link.unit.cpu, 0x7FE, 0x07);
    cpu_store_by_unit(link.unit.cpu, 0x7FF, 0x80);
    EXPECT_EQ(link.send("M"), "M\r\nADR:");
    EXPECT_EQ(link.send("7FE\r"), "7FE\r\n7FE 07:");
    EXPECT_EQ(link.send("\r"), "\r\n7FF 80:");
    // Ports A and B read as their pins: every one an input, high.
    EXPECT_EQ(link.send("C3\r"), "C3\r\n000 FF:");
    EXPECT_EQ(link.unit.cpu.memory[0x7FF], 0xC3);
    EXPECT_EQ(link.send("123"), "12");  // two digits at most
    EXPECT_EQ(link.send("\r\x1B"), "\r\n001 FF:" + prompt);
    EXPECT_EQ(cpu_port_latch(link.unit.cpu, 0), 0x12);
    EXPECT_EQ(link.send("M\x1B"), "M\r\nADR:" + prompt);
}

TEST(UnitCommands, MemoryCannotChangeTheBootstrapRom) {
    TestLink link;
    EXPECT_EQ(link.send("M790\rAA\r\x1B"), "M\r\nADR:790\r\n790 00:AA\r\n791 00:" + prompt);
    EXPECT_EQ(link.unit.cpu.memory[0x790], 0x00);
}

TEST(UnitCommands, RegistersShowAndChangeEachRegister) {
    TestLink link;
    EXPECT_EQ(link.send("R"), "R\r\n[P]=000 A=00 X=00 C=E8 S=7F\r\nREG:");
    EXPECT_EQ(link.send("P"), "P\r\nPC:");
    EXPECT_EQ(link.send("1234"), "123");
    EXPECT_EQ(link.send("\r"), prompt);
    struct Case {
        const char* keys;
        const char* reply;
    };
    const Case cases[] = {
        {"RA5A\r", "R\r\n[P]=123 A=00 X=00 C=E8 S=7F\r\nREG:A\r\nA:5A\r\n:"},
        {"RXFF\r", "R\r\n[P]=123 A=5A X=00 C=E8 S=7F\r\nREG:X\r\nX:FF\r\n:"},
        {"RC01\r", "R\r\n[P]=123 A=5A X=FF C=E8 S=7F\r\nREG:C\r\nC:01\r\n:"},
        {"RS40\r", "R\r\n[P]=123 A=5A X=FF C=E1 S=7F\r\nREG:S\r\nS:40\r\n:"},
        {"RA\r", "R\r\n[P]=123 A=5A X=FF C=E1 S=60\r\nREG:A\r\nA:\r\n:"},
        {"RA1\x1B", "R\r\n[P]=123 A=5A X=FF C=E1 S=60\r\nREG:A\r\nA:1\r\n:"},
        {"RQ", "R\r\n[P]=123 A=5A X=FF C=E1 S=60\r\nREG:\r\n?\r\n:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(link.send(c.keys), c.reply);
    }
}

TEST(UnitCommands, StepExecutesOneInstructionAndShowsTheRegisters) {
    TestLink link;
    link.send("L");
    link.send(object_stream({{0x100, {0xA6, 0x80, 0x42}}}));  // LDA #$80, then outside the table
    link.send("RP100\r");
    EXPECT_EQ(link.send("VS"), "V\r\nEXEC [R]UN [S]TEP:S\r\n[P]=102 A=80 X=00 C=EC S=7F" + prompt);
    EXPECT_EQ(
        link.send("VS"),
        "V\r\nEXEC [R]UN [S]TEP:S\r\nILLEGAL OPCODE 42 AT 102\r\n[P]=102 A=80 X=00 C=EC S=7F" +
            prompt);
    EXPECT_EQ(link.send("V\x1B"), "V\r\nEXEC [R]UN [S]TEP:" + prompt);
}

TEST(UnitCommands, RunStopsAtABreakpointAndGoesOnFromIt) {
    TestLink link;
    link.send("L");
    link.send(object_stream({{0x100, {0x5C, 0x5C, 0x20, 0xFC}}}));  // INCX INCX BRA 100
    link.send("B2101\rRP100\r");
    EXPECT_EQ(link.send("VR"), "V\r\nEXEC [R]UN [S]TEP:R\r\nRUNNING FROM 100");
    EXPECT_EQ(link.wait(0.01), "\r\nBREAK 2\r\n[P]=101 A=00 X=01 C=E8 S=7F" + prompt);
    link.send("VR");
    EXPECT_EQ(link.wait(0.01), "\r\nBREAK 2\r\n[P]=101 A=00 X=03 C=E8 S=7F" + prompt);
}

TEST(UnitCommands, RunStopsAtAnOpcodeOutsideTheTable) {
    TestLink link;
    link.send("L");
    link.send(object_stream({{0x100, {0x9D, 0x9D, 0x8E}}}));
    link.send("RP100\rVR");
    EXPECT_EQ(link.wait(0.001),
              "\r\nILLEGAL OPCODE 8E AT 102\r\n[P]=102 A=00 X=00 C=E8 S=7F" + prompt);
}

TEST(UnitCommands, HelpListsTheCommandsAndOtherKeysAreRefused) {
    TestLink link;
    const std::string help = link.send("H");
    EXPECT_EQ(help.substr(0, 3), "H\r\n");
    for (const char* key :
         {"\nC ", "\nL ", "\nD ", "\nB ", "\nM ", "\nR ", "\nV ", "\nU ", "\nH "}) {
        EXPECT_NE(help.find(key), std::string::npos) << key;
    }
    EXPECT_EQ(help.substr(help.size() - 3), prompt);
    EXPECT_EQ(link.send("?").substr(1), help.substr(1));
    EXPECT_EQ(link.send("Z"), "\r\n?" + prompt);
    EXPECT_EQ(link.send("\r"), prompt);
}

TEST(UnitCommands, LowerCaseKeysCountAndExtendedKeysAreSkipped) {
    TestLink link;
    EXPECT_EQ(link.send("r"), "R\r\n[P]=000 A=00 X=00 C=E8 S=7F\r\nREG:");
    EXPECT_EQ(link.send("\x1B"), prompt);
    // An arrow key arrives as 0x00 and its scan code (0x48 would be "H").
    EXPECT_EQ(link.send(std::string("\x00\x48", 2)), "");
    EXPECT_EQ(link.send("\x82\xFF"), "");
}

}  // namespace
}  // namespace unit_test
