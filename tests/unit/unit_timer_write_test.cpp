// A program's stores to the timer data and control registers, stepped with
// the monitor's V S: the storing instruction's cycles still count on the
// timer as it was, and the written value counts from the next instruction.
#include <gtest/gtest.h>

#include <vector>

#include "link_support.h"

namespace unit_test {
namespace {

constexpr uint16_t code_start = 0x100;

// The timer after one step.
struct TimerAfter {
    uint8_t count;
    bool request;
};

struct TimerWriteCase {
    const char* name;
    std::vector<uint8_t> code;  // at 0x100; the timer starts at 0xFF, divide by 1
    std::vector<TimerAfter> after_each_step;
};

// clang-format off
const TimerWriteCase timer_write_cases[] = {
    {"STA <TDR: the count starts after the store",
     {0xA6, 0x05,         // LDA #5      2 cycles
      0xB7, 0x08,         // STA <TDR    5
      0x9D, 0x9D, 0x9D},  // NOP x3      2 each
     {{0xFD, false}, {0x05, false}, {0x03, false}, {0x01, false}, {0xFF, true}}},
    {"STA >TDR of 1: no request during the store",
     {0xA6, 0x01,         // LDA #1      2
      0xC7, 0x00, 0x08,   // STA >TDR    6
      0x9D},              // NOP         2
     {{0xFD, false}, {0x01, false}, {0xFF, true}}},
    {"STA ,X to TDR",
     {0xAE, 0x08,         // LDX #8      2
      0xA6, 0x03,         // LDA #3      2
      0xF7,               // STA ,X      5
      0x9D, 0x9D},        // NOP x2
     {{0xFD, false}, {0xFB, false}, {0x03, false}, {0x01, false}, {0xFF, true}}},
    {"CLR <TDR: zero is written, not reached",
     {0x3F, 0x08,         // CLR <TDR    6
      0x9D},              // NOP
     {{0x00, false}, {0xFE, false}}},
    {"STA <TCR: the old rate counts the store, the new one after it",
     {0xA6, 0x4A,         // LDA #$4A    TIM, PSC, divide by 4
      0xB7, 0x09,         // STA <TCR    5 at divide by 1
      0x9D, 0x9D},        // NOP x2      one count
     {{0xFD, false}, {0xF8, false}, {0xF8, false}, {0xF7, false}}},
    {"the prescaler runs on through a TDR store",
     {0xA6, 0x42,         // LDA #$42    TIM, divide by 4
      0xB7, 0x09,         // STA <TCR    5 at divide by 1
      0xA6, 0x10,         // LDA #$10    prescaler 2
      0xB7, 0x08,         // STA <TDR    prescaler 7: one count of the old value
      0xB7, 0x10},        // STA <$10    prescaler 3 + 5: two counts
     {{0xFD, false}, {0xF8, false}, {0xF8, false}, {0x10, false}, {0x0E, false}}},
};
// clang-format on

// One instruction by the monitor's V S.
void step(TestLink& link) {
    link.send("VS");
}

TEST(UnitTimerWrite, TheWrittenValueCountsFromTheNextInstruction) {
    for (const TimerWriteCase& c : timer_write_cases) {
        SCOPED_TRACE(c.name);
        TestLink link;
        link.send("L");
        link.send(object_stream({{code_start, c.code}}));
        link.send("RP100\r");
        for (size_t i = 0; i < c.after_each_step.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "after step " << i + 1);
            step(link);
            const TimerAfter& expected = c.after_each_step[i];
            EXPECT_EQ(link.unit.cpu.memory[timer_data], expected.count);
            EXPECT_EQ((link.unit.cpu.memory[timer_control] & tcr_request) != 0, expected.request);
        }
    }
}

TEST(UnitTimerWrite, ARequestSetBeforeTheStoreStaysUntilTheProgramClearsIt) {
    // The count runs out during the STA of a new count: that request is the
    // old count's and stays.
    TestLink link;
    link.send("L");
    link.send(object_stream({{code_start, {0xB7, 0x08, 0x9D}}}));  // STA <TDR; NOP
    link.send("RP100\rRA07\rM008\r03\r\x1B");                      // A = 7, TDR = 3
    step(link);
    EXPECT_EQ(link.unit.cpu.memory[timer_data], 0x07);
    EXPECT_TRUE(link.unit.cpu.memory[timer_control] & tcr_request);
    step(link);
    EXPECT_EQ(link.unit.cpu.memory[timer_data], 0x05);
}

}  // namespace
}  // namespace unit_test
