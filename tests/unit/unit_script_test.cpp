// The unit's dialogue at the byte level: the 28 steps of the PC's execution
// script, each reply ending with the byte the script awaits; breaks during a
// load and while a program runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "link_support.h"

namespace unit_test {
namespace {

// 0x100: LDA #$5A; STA <$40; BRA *. Reset vector 0x100.
const std::string program = object_stream({
    {0x100, {0xA6, 0x5A, 0xB7, 0x40, 0x20, 0xFE}},
    {0x7FE, {0x01, 0x00}},
});

enum class Send : uint8_t { byte, short_break, long_break, digit };

struct ScriptStep {
    Send send;
    uint8_t byte;   // the byte, or (digit) which collected digit: 1, 2 or 3
    uint8_t await;  // the reply's last byte; 0: the script ends
    bool collect;   // the reply shows a memory byte that the script collects
};

// clang-format off
const ScriptStep exec_script[] = {
    {Send::long_break,  0,    ':', false},  //  1 space
    {Send::byte,        'C',  ':', false},  //  2
    {Send::byte,        'L',  ':', false},  //  3 (the object is sent on 0x80)
    {Send::short_break, 0,    ':', false},  //  4 Ctrl-B
    {Send::byte,        'D',  ':', false},  //  5
    {Send::byte,        'B',  ':', false},  //  6
    {Send::byte,        '1',  ':', false},  //  7
    {Send::byte,        '\r', ':', false},  //  8
    {Send::byte,        '2',  ':', false},  //  9
    {Send::byte,        '\r', ':', false},  // 10
    {Send::byte,        '3',  ':', false},  // 11
    {Send::byte,        '\r', ':', false},  // 12
    {Send::byte,        0x1B, ':', false},  // 13 ESC
    {Send::byte,        'M',  ':', false},  // 14
    {Send::byte,        '7',  '7', false},  // 15
    {Send::byte,        'F',  'F', false},  // 16
    {Send::byte,        'E',  'E', false},  // 17
    {Send::byte,        '\r', ':', true},   // 18 "7FE hh:"
    {Send::byte,        '\r', ':', true},   // 19 "7FF hh:"
    {Send::byte,        0x1B, ':', false},  // 20 ESC
    {Send::byte,        'R',  ':', false},  // 21
    {Send::byte,        'P',  ':', false},  // 22
    {Send::digit,       1,    0,   false},  // 23 2nd collected digit, its echo
    {Send::digit,       2,    0,   false},  // 24 3rd
    {Send::digit,       3,    0,   false},  // 25 4th
    {Send::byte,        '\r', ':', false},  // 26
    {Send::byte,        'V',  ':', false},  // 27
    {Send::byte,        'R',  0,   false},  // 28 end
};
// clang-format on
static_assert(std::size(exec_script) == 28);

// What the PC captures after "7FE " or "7FF ": the two hex digits.
std::string captured_digits(const std::string& reply) {
    for (const char* pattern : {"7FE ", "7FF "}) {
        const size_t at = reply.find(pattern);
        if (at != std::string::npos) return reply.substr(at + 4, 2);
    }
    return "";
}

std::string play_step(TestLink& link, const ScriptStep& step, const std::string& collected) {
    switch (step.send) {
        case Send::long_break: {
            // The connection's opening break runs straight into the long
            // break of step 1: three breaks in a row.
            link.hold_break(0.0, 0.5);
            link.hold_break(0.0, 0.5);
            link.hold_break(0.2, 0.5);
            return link.settle();
        }
        case Send::short_break:
            return link.short_break();
        case Send::digit:
            return link.send(collected.substr(step.byte, 1));
        case Send::byte: {
            std::string reply = link.send_byte(step.byte);
            // The PC answers the download request with the object stream.
            if (!reply.empty() && static_cast<uint8_t>(reply.back()) == 0x80) {
                reply += link.send(program);
            }
            return reply;
        }
    }
    return "";
}

TEST(UnitScript, AnswersEveryStepWithTheByteTheScriptAwaits) {
    TestLink link;
    std::string collected;
    std::string reply;
    for (size_t i = 0; i < std::size(exec_script); ++i) {
        const ScriptStep& step = exec_script[i];
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        reply = play_step(link, step, collected);
        ASSERT_FALSE(reply.empty());
        const uint8_t awaited = step.send == Send::digit ? collected[step.byte] : step.await;
        if (awaited != 0) {
            EXPECT_EQ(static_cast<uint8_t>(reply.back()), awaited) << reply;
            // Only the last byte is the awaited one, however the reply is cut
            // into pieces on the line.
            EXPECT_EQ(std::count(reply.begin(), reply.end(), static_cast<char>(awaited)), 1)
                << reply;
        }
        if (step.collect) collected += captured_digits(reply);
    }
    EXPECT_EQ(collected, "0100");  // the reset vector, high byte first
    EXPECT_EQ(reply, "R\r\nRUNNING FROM 100");
    link.wait(0.001);
    EXPECT_EQ(link.unit.cpu.memory[0x40], 0x5A);
    const std::string stop = link.short_break();
    EXPECT_NE(stop.find("[P]=104 A=5A"), std::string::npos) << stop;
}

TEST(UnitScript, LongBreakResetsKeepsMemoryAndAnnouncesTheUnit) {
    TestLink link;
    link.send("L");
    link.send(program);
    link.unit.cpu.pc = 0x345;
    const std::string reply = link.long_break();
    EXPECT_EQ(reply, "\r\nQUILLMOR SIMULATED MC68705P3 UNIT\x81\r\n:");
    EXPECT_EQ(link.unit.cpu.pc, 0x100);
    EXPECT_EQ(link.unit.cpu.memory[0x100], 0xA6);
}

TEST(UnitScript, ShortBreakShowsTheRegistersAndNothingComesBeforeItSettles) {
    TestLink link;
    link.hold_break(0.0, 0.5);
    EXPECT_EQ(link.wait(0.29), "");
    EXPECT_EQ(link.wait(0.02), "\r\n[P]=000 A=00 X=00 C=E8 S=7F\x81\r\n:");
}

TEST(UnitScript, BreaksFartherApartThanThreeTenthsAreTwoShortBreaks) {
    TestLink link;
    link.hold_break(0.0, 0.5);
    link.hold_break(0.31, 0.5);
    const std::string reply = link.settle();
    EXPECT_EQ(std::count(reply.begin(), reply.end(), '\x81'), 2) << reply;
    EXPECT_EQ(reply.find("QUILLMOR"), std::string::npos);
}

TEST(UnitScript, AByteAfterABreakSettlesItAtOnce) {
    TestLink link;
    link.hold_break(0.0, 0.5);
    const std::string reply = link.send("Z");
    EXPECT_EQ(reply.rfind("\r\n[P]=", 0), 0u) << reply;  // the short break first
    EXPECT_NE(reply.find("\x81\r\n:\r\n?\r\n:"), std::string::npos) << reply;
}

TEST(UnitScript, BytesDuringABreakAreLost) {
    TestLink link;
    unit_break_begin(link.unit, 0.0);
    EXPECT_EQ(link.send("C"), "");
    unit_break_end(link.unit, 0.5);
    link.settle();
    EXPECT_EQ(link.send("Z"), "\r\n?\r\n:");
}

TEST(UnitScript, ABreakDuringALoadEndsItAndKeepsWhatArrived) {
    TestLink link;
    EXPECT_EQ(link.send("L"), "L\x80");
    link.send(program.substr(0, 7));  // address record and 3 data bytes
    const std::string reply = link.short_break();
    EXPECT_EQ(reply.substr(reply.size() - 4), "\x81\r\n:");
    EXPECT_EQ(link.unit.cpu.memory[0x102], 0xB7);
    EXPECT_EQ(link.unit.cpu.memory[0x103], 0x00);
    // The rest of the stream is now taken as keys; the unit is at its prompt.
    EXPECT_EQ(link.send("Z"), "\r\n?\r\n:");
}

TEST(UnitScript, ABreakStopsARunningProgramWhereItIs) {
    TestLink link;
    // 0x100: INCX; BRA 0x100 -- 8 cycles a loop.
    link.send("L");
    link.send(object_stream({{0x100, {0x5C, 0x20, 0xFD}}, {0x7FE, {0x01, 0x00}}}));
    link.long_break();
    EXPECT_EQ(link.send("VR"), "V\r\nEXEC [R]UN [S]TEP:R\r\nRUNNING FROM 100");
    EXPECT_EQ(link.wait(0.0008), "");  // 800 cycles: 100 loops
    const std::string reply = link.short_break();
    EXPECT_EQ(link.unit.cpu.x, 100);
    EXPECT_EQ(reply, "\r\n[P]=100 A=00 X=64 C=E8 S=7F\x81\r\n:");
    // Stopped at the break's start: the half second of the break ran nothing.
    EXPECT_EQ(link.unit.cpu.cycles, 800u);
}

TEST(UnitScript, ALongBreakWhileRunningStopsAndResets) {
    TestLink link;
    link.send("L");
    link.send(object_stream({{0x100, {0x5C, 0x20, 0xFD}}, {0x7FE, {0x01, 0x00}}}));
    link.send("RP101\rVR");
    link.wait(0.5);
    const std::string reply = link.long_break();
    EXPECT_NE(reply.find("QUILLMOR"), std::string::npos);
    EXPECT_EQ(link.unit.cpu.pc, 0x100);
    EXPECT_EQ(link.unit.dialog, Dialog::prompt);
}

TEST(UnitScript, ARunningProgramIsPacedAtOneMegahertz) {
    TestLink link;
    link.send("L");
    link.send(object_stream({{0x100, {0x20, 0xFE}}, {0x7FE, {0x01, 0x00}}}));  // BRA *
    link.long_break();
    link.send("VR");
    const uint64_t start = link.unit.cpu.cycles;
    for (int i = 0; i < 100; ++i) link.wait(0.01);
    // 1 s at 1 MHz; the last 4-cycle BRA may run past the second's end.
    EXPECT_GE(link.unit.cpu.cycles - start, 1'000'000u);
    EXPECT_LT(link.unit.cpu.cycles - start, 1'000'004u);
    EXPECT_EQ(link.send("C?"), "");  // keys do not reach a running program
}

}  // namespace
}  // namespace unit_test
