// How the unit reads breaks by the gaps between them: a break that begins
// under 0.1 s after a release goes on as the same break, 0.1 s up to 0.3 s
// make a long break, 0.3 s or more leave each break on its own. The answer
// comes 0.3 s after the last release.
#include <gtest/gtest.h>

#include <vector>

#include "link_support.h"

namespace unit_test {
namespace {

constexpr uint16_t program_start = 0x200;  // BRA *
constexpr uint16_t reset_start = 0x100;    // where a reset puts the PC
constexpr double break_length = 0.5;
constexpr double settle_gap = 0.3;
constexpr double one_microsecond = 1e-6;

// The short break's answer while the PC is 0x200, and after a reset.
const std::string short_answer = "\r\n[P]=200 A=00 X=00 C=E8 S=7F\x81\r\n:";
const std::string short_answer_after_reset = "\r\n[P]=100 A=00 X=00 C=E8 S=7F\x81\r\n:";
const std::string long_answer = "\r\nQUILLMOR SIMULATED MC68705P3 UNIT\x81\r\n:";

// A unit running BRA * at 0x200, with its reset vector at 0x100.
struct RunningUnit : TestLink {
    RunningUnit() {
        send("L");
        send(object_stream({{program_start, {0x20, 0xFE}}, {reset_vector, {0x01, 0x00}}}));
        send("RP200\rVR");
        wait(0.01);
    }

    // Holds each break `gap` seconds after the previous release (the first
    // after now), 0.5 s long.
    void hold_breaks(const std::vector<double>& gaps) {
        for (double gap : gaps) hold_break(gap, break_length);
    }
};

struct GapCase {
    const char* name;
    std::vector<double> gaps;  // before each break
    std::string answer;        // everything the unit sends
    uint16_t pc_after;
};

TEST(UnitBreakTiming, TheGapsBetweenBreaksDecideWhatTheyAre) {
    const GapCase cases[] = {
        {"gap 0.02 s continues the break", {0.0, 0.02}, short_answer, program_start},
        {"gap 0.05 s continues the break", {0.0, 0.05}, short_answer, program_start},
        {"gap just under 0.1 s continues", {0.0, 0.099999}, short_answer, program_start},
        {"three breaks 0.02 s apart are one", {0.0, 0.02, 0.02}, short_answer, program_start},
        {"gap 0.1 s makes a long break", {0.0, 0.1}, long_answer, reset_start},
        {"gap 0.2 s makes a long break", {0.0, 0.2}, long_answer, reset_start},
        {"gap just under 0.3 s is long", {0.0, 0.299999}, long_answer, reset_start},
        {"gap 0.3 s: two short breaks", {0.0, 0.3}, short_answer + short_answer, program_start},
        {"gap 0.35 s: two short breaks", {0.0, 0.35}, short_answer + short_answer, program_start},
        {"opening break, then the long break", {0.0, 0.0, 0.2}, long_answer, reset_start},
        {"opening break 0.05 s before the long break", {0.0, 0.05, 0.2}, long_answer, reset_start},
        {"a long break, then a short one",
         {0.0, 0.2, 0.35},
         long_answer + short_answer_after_reset,
         reset_start},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunningUnit link;
        link.take();
        link.hold_breaks(c.gaps);
        const std::string before_settling = link.take();
        // Nothing of the last sequence comes before its 0.3 s have passed.
        EXPECT_EQ(link.wait(settle_gap - one_microsecond), "");
        EXPECT_EQ(before_settling + link.wait(one_microsecond), c.answer);
        EXPECT_EQ(link.unit.cpu.pc, c.pc_after);
    }
}

TEST(UnitBreakTiming, AByteAfterAReleaseSettlesSoTheNextBreakIsANewOne) {
    RunningUnit link;
    link.take();
    link.hold_breaks({0.0});
    EXPECT_EQ(link.send("Z"), short_answer + "\r\n?\r\n:");
    link.hold_breaks({0.02});
    EXPECT_EQ(link.settle(), short_answer);
}

TEST(UnitBreakTiming, AContinuedBreakStillDiscardsBytesUntilItsRelease) {
    RunningUnit link;
    link.take();
    link.hold_breaks({0.0});
    const double second_begin = unit_time(link.unit) + 0.02;
    unit_break_begin(link.unit, second_begin);
    EXPECT_EQ(link.send("C"), "");
    unit_break_end(link.unit, second_begin + break_length);
    EXPECT_EQ(link.settle(), short_answer);
    EXPECT_EQ(link.unit.cpu.memory[program_start], 0x20);  // C did not clear
}

}  // namespace
}  // namespace unit_test
