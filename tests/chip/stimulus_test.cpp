// Stimulus files: the lines the reader accepts and what they mean, each line
// it refuses and why, and programs on cpu_run that see the stimulus at the
// cycles it names.
#include "chip/stimulus.h"

#include <string>
#include <vector>

#include "chip/chip.h"
#include "cpu_test_support.h"

using namespace sim;

namespace unit_test {
namespace {

struct Expected {
    uint64_t cycle;
    StimulusTarget target;
    uint8_t port, bit, value;
};

struct GoodCase {
    const char* text;
    uint64_t crystal_hz;
    std::vector<Expected> events;
};

TEST(StimulusReader, ReadsTimesTargetsAndValues) {
    constexpr uint64_t mhz4 = default_crystal_hz;
    using T = StimulusTarget;
    const GoodCase cases[] = {
        {"1000 PA0 0\n", mhz4, {{1000, T::pin, 0, 0, 0}}},
        {"0 pb7 1", mhz4, {{0, T::pin, 1, 7, 1}}},
        {"5 PC3 0\r\n", mhz4, {{5, T::pin, 2, 3, 0}}},
        {"2ms PORTB 5A", mhz4, {{2000, T::port, 1, 0, 0x5A}}},
        {"1.5ms portc $9", mhz4, {{1500, T::port, 2, 0, 0x09}}},
        {"250us IRQ 0\n0.001s TIMER 1",
         mhz4,
         {{250, T::irq_pin, 0, 0, 0}, {1000, T::timer_pin, 0, 0, 1}}},
        {"# a comment\n\n  \t\n10 PORTA ff   # the rest is a comment",
         mhz4,
         {{10, T::port, 0, 0, 0xFF}}},
        {"100 PA1 1\n+50 PA1 0\n+1us PA1 1",
         mhz4,
         {{100, T::pin, 0, 1, 1}, {150, T::pin, 0, 1, 0}, {151, T::pin, 0, 1, 1}}},
        {"7 PA2 1\n7 PA3 1", mhz4, {{7, T::pin, 0, 2, 1}, {7, T::pin, 0, 3, 1}}},
        // At a 2 MHz crystal an instruction cycle lasts 2 us; 3 us rounds to 2.
        {"10us PA0 0\n+3us PA0 1", 2'000'000, {{5, T::pin, 0, 0, 0}, {7, T::pin, 0, 0, 1}}},
        {"1s IRQ 1", 4'194'304, {{1'048'576, T::irq_pin, 0, 0, 1}}},
        {"", mhz4, {}},
        // The example of the manual.
        {"# PA0 is a push button, pressed 2 ms after the start for 500 us\n"
         "2ms     PA0    0\n"
         "+500us  PA0    1\n"
         "# a byte on port B's inputs, the interrupt pin pulsed low\n"
         "3000    PORTB  5A\n"
         "4ms     IRQ    0\n"
         "+10     IRQ    1\n",
         mhz4,
         {{2000, T::pin, 0, 0, 0},
          {2500, T::pin, 0, 0, 1},
          {3000, T::port, 1, 0, 0x5A},
          {4000, T::irq_pin, 0, 0, 0},
          {4010, T::irq_pin, 0, 0, 1}}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.text);
        Stimulus stimulus;
        StimulusError error{};
        ASSERT_TRUE(parse_stimulus(c.text, c.crystal_hz, stimulus, error)) << error.message;
        ASSERT_EQ(stimulus.events.size(), c.events.size());
        for (size_t i = 0; i < c.events.size(); ++i) {
            const StimulusEvent& got = stimulus.events[i];
            const Expected& want = c.events[i];
            EXPECT_EQ(got.cycle, want.cycle) << i;
            EXPECT_EQ(got.target, want.target) << i;
            EXPECT_EQ(got.value, want.value) << i;
            if (want.target == T::pin || want.target == T::port) {
                EXPECT_EQ(got.port, want.port);
            }
            if (want.target == T::pin) {
                EXPECT_EQ(got.bit, want.bit);
            }
        }
    }
}

struct BadCase {
    const char* text;
    uint32_t line;
    const char* says;  // part of the message
};

TEST(StimulusReader, NamesTheLineItCannotReadAndWhy) {
    const BadCase cases[] = {
        {"1000 PA0", 1, "expected a time, a pin or port and a level"},
        {"# ok\n1000 PA0 0 1", 2, "expected a time"},
        {"soon PA0 0", 1, "bad time 'soon'"},
        {"10 PA0 0\n1.5 PA0 1", 2, "bad time '1.5'"},
        {"10ns PA0 0", 1, "bad time '10ns'"},
        {"ms PA0 0", 1, "bad time 'ms'"},
        {"99999999999999999999 PA0 0", 1, "too large"},
        {"100 PD0 0", 1, "unknown pin or port 'PD0'"},
        {"100 PC4 0", 1, "unknown pin or port 'PC4'"},
        {"100 PA8 0", 1, "unknown pin or port 'PA8'"},
        {"100 PORTD 00", 1, "unknown pin or port"},
        {"100 PA0 2", 1, "the level of PA0 must be 0 or 1, not '2'"},
        {"100 IRQ high", 1, "the level of IRQ must be 0 or 1"},
        {"100 PORTA 1FF", 1, "the levels of PORTA must be hex 00 to FF, not '1FF'"},
        {"100 PORTB G0", 1, "hex 00 to FF"},
        {"100 PORTC 10", 1, "the levels of PORTC must be hex 0 to F, not '10'"},
        {"100 PA0 0\n\n50 PA0 1", 3, "time 50 comes before the previous line's 100 cycles"},
        {"1us PA0 0", 1, "a clock under 4 Hz"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        const uint64_t crystal =
            std::string(c.says).find("4 Hz") != std::string::npos ? 3 : default_crystal_hz;
        Stimulus stimulus;
        StimulusError error{};
        EXPECT_FALSE(parse_stimulus(c.text, crystal, stimulus, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
        EXPECT_TRUE(stimulus.events.empty());
    }
}

Stimulus stimulus_of(const std::string& text) {
    Stimulus stimulus;
    StimulusError error{};
    EXPECT_TRUE(parse_stimulus(text, default_crystal_hz, stimulus, error)) << error.message;
    return stimulus;
}

RunResult run_to_cycle(Cpu& cpu, uint64_t cycle_limit, Stimulus& stimulus) {
    return stimulus_run(cpu, {UINT64_MAX, cycle_limit, nullptr, 0, -1}, stimulus);
}

// A program that copies port A to port B forever: the output follows each
// change of the input within one turn of the loop (LDA 4 + STA 5 + BRA 4).
TEST(StimulusRun, AProgramSeesTheLevelsAtTheCyclesGiven) {
    Cpu cpu = cpu_with_code({0xA6, 0xFF,    // 100 LDA #$FF
                             0xB7, 0x05,    // 102 STA <DDRB   (5)
                             0xB6, 0x00,    // 104 LDA <PORTA  (4)
                             0xB7, 0x01,    // 106 STA <PORTB  (5)
                             0x20, 0xFA});  // 108 BRA 104     (4)
    Stimulus stimulus = stimulus_of("100 PORTA 12\n200 PA7 1\n300 PORTA 00\n");
    struct Check {
        uint64_t at;     // run to this cycle
        uint8_t port_b;  // the outside levels of port B by then
    };
    // The loop reads port A at cycles 7 + 13k; port B has the value 4 cycles
    // after the read that first sees a change (at 111, 202 and 306 here).
    const Check checks[] = {{99, 0xFF}, {130, 0x12}, {230, 0x92}, {330, 0x00}};
    for (const Check& check : checks) {
        SCOPED_TRACE(check.at);
        run_to_cycle(cpu, check.at, stimulus);
        EXPECT_EQ(cpu_pin_levels(cpu, 1), check.port_b);
    }
    EXPECT_EQ(stimulus_next_cycle(stimulus), UINT64_MAX);
}

// Events apply between instructions, at the first boundary at or after
// their cycle: NOPs of 2 cycles see an event at an odd cycle 1 cycle late.
TEST(StimulusRun, AnEventAppliesAtTheFirstInstructionBoundaryAtOrAfterIt) {
    Cpu cpu = cpu_with_code({});
    for (int i = 0; i < 16; ++i) cpu.memory[origin + i] = 0x9D;
    Stimulus stimulus = stimulus_of("5 PA0 0\n6 PA1 0\n");
    run_to_cycle(cpu, 4, stimulus);
    EXPECT_EQ(cpu_input_levels(cpu, 0), 0xFF);
    run_to_cycle(cpu, 6, stimulus);  // ran to 6: both are due
    EXPECT_EQ(cpu_input_levels(cpu, 0), 0xFC);
    EXPECT_EQ(cpu.cycles, 6u);
}

// A stimulus's time 0 is its origin: run from there, a second time.
TEST(StimulusRun, RestartingCountsTheTimesFromTheNewOrigin) {
    Cpu cpu = cpu_with_code({0x20, 0xFE});  // BRA *
    Stimulus stimulus = stimulus_of("40 PB0 0\n");
    stimulus_restart(stimulus, 1000);
    run_to_cycle(cpu, 1036, stimulus);
    EXPECT_EQ(cpu_input_levels(cpu, 1), 0xFF);
    EXPECT_EQ(stimulus_next_cycle(stimulus), 1040u);
    run_to_cycle(cpu, 1044, stimulus);
    EXPECT_EQ(cpu_input_levels(cpu, 1), 0xFE);
}

// The program waits in BIH for the interrupt pin to fall, with I set; the
// handler of the edge then counts, once I is clear.
TEST(StimulusRun, TheInterruptPinEndsAWaitAndItsEdgeIsServedWhenIIsClear) {
    Cpu cpu = cpu_with_code({0x2F, 0xFE,    // 100 BIH 100     (4)
                             0x3C, 0x20,    // 102 INC <$20    (6)
                             0x9A,          // 104 CLI         (2)
                             0x20, 0xFE});  // 105 BRA 105     (4)
    cpu.cc = E | I;
    place(cpu, external_interrupt_vector, {0x03, 0x00});
    place(cpu, 0x300, {0x3C, 0x21, 0x80});  // INC <$21; RTI
    Stimulus stimulus = stimulus_of("101 IRQ 0\n150 IRQ 1\n");
    run_to_cycle(cpu, 400, stimulus);
    EXPECT_EQ(cpu.memory[0x20], 1);
    EXPECT_EQ(cpu.memory[0x21], 1);
    EXPECT_EQ(cpu.pc, 0x105);
    EXPECT_TRUE(cpu_irq_pin_high(cpu));
}

// The handler runs at the cycle computed by hand: with I clear and an idle
// BRA * of 4 cycles, an edge at cycle 10 is seen at the boundary at 12 and
// the handler's first instruction starts 11 cycles later.
TEST(StimulusRun, TheInterruptIsEnteredAtTheNextBoundaryAfterTheEdge) {
    Cpu cpu = cpu_with_code({0x20, 0xFE});  // BRA *
    place(cpu, external_interrupt_vector, {0x03, 0x00});
    place(cpu, 0x300, {0x20, 0xFE});  // BRA *
    Stimulus stimulus = stimulus_of("10 IRQ 0");
    const uint16_t handler[] = {0x300};
    RunLimits limits{UINT64_MAX, 1000, handler, 1, -1};
    const RunResult result = stimulus_run(cpu, limits, stimulus);
    EXPECT_EQ(result.stop, RunStop::breakpoint);
    EXPECT_EQ(cpu.cycles, 12u + 11u);
}

// A run that stops at a step limit or a breakpoint keeps its place in the
// stimulus; going on from the breakpoint passes it once, as without one.
TEST(StimulusRun, StepLimitsAndBreakpointsStopItAsTheyStopAPlainRun) {
    Cpu cpu = cpu_with_code({0x9D, 0x9D, 0x20, 0xFC});  // NOP NOP BRA 100: 8 cycles a turn
    Stimulus stimulus = stimulus_of("3 PA0 0\n17 PA0 1\n");
    const uint16_t breakpoints[] = {0x102};
    RunLimits limits{UINT64_MAX, UINT64_MAX, breakpoints, 1, -1};
    EXPECT_EQ(stimulus_run(cpu, limits, stimulus).stop, RunStop::breakpoint);
    EXPECT_EQ(cpu.cycles, 4u);
    EXPECT_EQ(cpu_input_levels(cpu, 0), 0xFE);
    limits.pass_address = 0x102;
    EXPECT_EQ(stimulus_run(cpu, limits, stimulus).stop, RunStop::breakpoint);
    EXPECT_EQ(cpu.cycles, 12u);
    limits.breakpoint_count = 0;
    limits.step_limit = cpu.steps + 4;  // BRA NOP NOP BRA: to cycle 24
    EXPECT_EQ(stimulus_run(cpu, limits, stimulus).stop, RunStop::step_limit);
    EXPECT_EQ(cpu.cycles, 24u);
    EXPECT_EQ(cpu_input_levels(cpu, 0), 0xFF);
}

// The timer pin from a stimulus: counting its rising edges, the program
// sees the timer's request after the number of pulses loaded into TDR.
TEST(StimulusRun, TimerPinPulsesCountDownTheTimer) {
    Cpu cpu = cpu_with_code({0x20, 0xFE});  // BRA *
    cpu.cc = E | I;
    cpu_store_by_unit(cpu, timer_control, tcr_mask | tcr_external_input | tcr_external_enable);
    cpu_store_by_unit(cpu, timer_data, 3);
    std::string pulses;
    for (int i = 0; i < 3; ++i) {
        pulses += std::to_string(100 + 100 * i) + " TIMER 0\n";
        pulses += std::to_string(150 + 100 * i) + " TIMER 1\n";
    }
    Stimulus stimulus = stimulus_of(pulses);
    run_to_cycle(cpu, 300, stimulus);
    EXPECT_EQ(cpu.memory[timer_data], 1);
    EXPECT_FALSE(cpu.memory[timer_control] & tcr_request);
    run_to_cycle(cpu, 400, stimulus);
    EXPECT_EQ(cpu.memory[timer_data], 0);
    EXPECT_TRUE(cpu.memory[timer_control] & tcr_request);
}

}  // namespace
}  // namespace unit_test
