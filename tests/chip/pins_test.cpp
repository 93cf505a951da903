// The pins: what a port read gives for each mix of direction, latch and
// outside level, what the pins show outside, the interrupt pin's edge and
// level, and the timer pin in each mode TIN and TIE select.
#include <cstring>
#include <vector>

#include "chip/chip.h"
#include "chip/cpu_timer.h"
#include "cpu_test_support.h"

using namespace sim;

namespace unit_test {
namespace {

struct PinCase {
    const char* name;
    uint8_t port;
    uint8_t direction;
    uint8_t latch;  // written by the program
    uint8_t input;  // driven from outside
    uint8_t read;   // LDA of the port
    uint8_t pins;   // levels outside
    uint8_t latch_after;
};

TEST(Pins, AReadGivesTheLatchForOutputsAndThePinForInputs) {
    const PinCase cases[] = {
        {"A all inputs", 0, 0x00, 0x5A, 0x3C, 0x3C, 0x3C, 0x5A},
        {"A all outputs", 0, 0xFF, 0x5A, 0x3C, 0x5A, 0x5A, 0x5A},
        {"A low nibble out", 0, 0x0F, 0x5A, 0x3C, 0x3A, 0x3A, 0x5A},
        {"A inputs high by default", 0, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00},
        {"B alternate bits", 1, 0xAA, 0xF0, 0x0F, 0xA5, 0xA5, 0xF0},
        {"B inputs low", 1, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF},
        {"C outputs, upper bits read 1", 2, 0x0F, 0x05, 0x0F, 0xF5, 0xF5, 0x05},
        {"C inputs, upper bits read 1", 2, 0x00, 0x00, 0x0A, 0xFA, 0xFA, 0x00},
        {"C upper direction bits do nothing", 2, 0xF0, 0xFF, 0x00, 0xF0, 0xF0, 0x0F},
        {"C mixed", 2, 0x03, 0x01, 0x08, 0xF9, 0xF9, 0x01},
    };
    for (const PinCase& c : cases) {
        SCOPED_TRACE(c.name);
        // LDA #dir; STA <DDR; LDA #latch; STA <PORT; LDA <PORT
        Cpu cpu = cpu_with_code({0xA6, c.direction, 0xB7, static_cast<uint8_t>(4 + c.port), 0xA6,
                                 c.latch, 0xB7, c.port, 0xB6, c.port});
        cpu_set_input_levels(cpu, c.port, c.input);
        for (int i = 0; i < 5; ++i) ASSERT_EQ(cpu_step(cpu), StepOutcome::executed);
        EXPECT_EQ(cpu.a, c.read) << "read";
        EXPECT_EQ(cpu_pin_levels(cpu, c.port), c.pins) << "pins";
        EXPECT_EQ(cpu_port_latch(cpu, c.port), c.latch_after) << "latch";
        EXPECT_EQ(cpu_port_direction(cpu, c.port), c.direction);
    }
}

TEST(Pins, ChangesOfTheOutsideLevelOrTheDirectionShowAtOnce) {
    Cpu cpu = cpu_with_code({});
    cpu_store_by_unit(cpu, port_b_data, 0x81);
    EXPECT_EQ(cpu.memory[port_b_data], 0xFF);  // inputs, high
    cpu_set_input_levels(cpu, 1, 0x10);
    EXPECT_EQ(cpu.memory[port_b_data], 0x10);
    cpu_store_by_unit(cpu, port_b_direction, 0x01);
    EXPECT_EQ(cpu.memory[port_b_data], 0x11);
    cpu_reset(cpu);  // every pin an input again; the latch stays
    EXPECT_EQ(cpu.memory[port_b_data], 0x10);
    EXPECT_EQ(cpu_port_latch(cpu, 1), 0x81);
    EXPECT_EQ(cpu_input_levels(cpu, 1), 0x10);
    // Port C keeps four pins' worth of input levels.
    cpu_set_input_levels(cpu, 2, 0xA5);
    EXPECT_EQ(cpu_input_levels(cpu, 2), 0x05);
    EXPECT_EQ(cpu.memory[port_c_data], 0xF5);
}

TEST(Pins, ANumberBeyondPortCIsIgnored) {
    Cpu cpu = cpu_with_code({});
    const Cpu before = cpu;
    cpu_set_input_levels(cpu, 3, 0x00);
    EXPECT_EQ(std::memcmp(&before, &cpu, sizeof cpu), 0);
    EXPECT_EQ(cpu_pin_levels(cpu, 3), 0x00);
    EXPECT_EQ(cpu_port_latch(cpu, 7), 0x00);
    EXPECT_EQ(cpu_input_levels(cpu, 3), 0x00);
}

// BSET and BCLR read the port, change one bit and write the whole byte back:
// the input pins' levels land in the latch, as on the part.
TEST(Pins, BitSetOnAPortWritesThePinLevelsIntoTheLatch) {
    Cpu cpu = cpu_with_code({0x10, 0x00});  // BSET 0,<PORTA
    cpu_store_by_unit(cpu, port_a_direction, 0x0F);
    cpu_store_by_unit(cpu, port_a_data, 0x00);
    cpu_set_input_levels(cpu, 0, 0xA0);
    cpu_step(cpu);
    EXPECT_EQ(cpu_port_latch(cpu, 0), 0xA1);
    EXPECT_EQ(cpu_pin_levels(cpu, 0), 0xA1);
    ASSERT_EQ(cpu.port_write_count, 1u);
    EXPECT_EQ(cpu.port_log[0].value, 0xA1);
}

TEST(Pins, ByDefaultEveryInputAndBothPinsAreHigh) {
    Cpu cpu;
    cpu_power_on(cpu);
    for (uint8_t port = 0; port < port_count; ++port) {
        EXPECT_EQ(cpu.memory[port_a_data + port], 0xFF);
        EXPECT_EQ(cpu_pin_levels(cpu, port), 0xFF);
        EXPECT_EQ(cpu_port_latch(cpu, port), 0x00);
    }
    EXPECT_TRUE(cpu_irq_pin_high(cpu));
    EXPECT_TRUE(cpu_timer_pin_high(cpu));
}

TEST(InterruptPin, BihAndBilFollowTheLevelAndOnlyAFallingEdgeRequests) {
    struct Case {
        const char* name;
        bool levels[2];  // set one after the other
        bool requested;
        bool bih_taken;
    };
    const Case cases[] = {
        {"high stays high", {true, true}, false, true},
        {"falls", {true, false}, true, false},
        {"falls and rises again", {false, true}, true, true},
        {"low, then low again", {false, false}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cpu cpu = cpu_with_code({0x2F, 0x10});  // BIH *+18
        cpu.cc = E | I;
        for (const bool level : c.levels) cpu_set_irq_pin(cpu, level);
        EXPECT_EQ(cpu.irq_latched, c.requested);
        cpu_step(cpu);
        EXPECT_EQ(cpu.pc, c.bih_taken ? 0x112 : 0x102);
        Cpu bil = cpu_with_code({0x2E, 0x10});  // BIL *+18
        for (const bool level : c.levels) cpu_set_irq_pin(bil, level);
        bil.cc = E | I;
        cpu_step(bil);
        EXPECT_EQ(bil.pc, c.bih_taken ? 0x102 : 0x112);
    }
}

struct TimerPinCase {
    const char* name;
    uint8_t control;                 // TCR: mode and prescaler
    std::vector<bool> pin_per_step;  // the pin's level before each NOP (2 cycles)
    uint8_t count_after;             // TDR from 0x40
};

TEST(TimerPin, CountsAsTinAndTieSelect) {
    const bool H = true;
    const bool L = false;
    const TimerPinCase cases[] = {
        {"internal clock ignores the pin", 0x00, {L, L, H, L}, 0x40 - 8},
        {"gated: counts only while high", tcr_external_enable, {H, L, L, H}, 0x40 - 4},
        {"gated, always low: stands still", tcr_external_enable, {L, L, L, L}, 0x40},
        {"gated through /2", tcr_external_enable | 0x01, {H, H, L, H}, 0x40 - 3},
        {"no input: stands still", tcr_external_input, {L, H, L, H}, 0x40},
        {"pin edges: each rise counts",
         tcr_external_input | tcr_external_enable,
         {L, H, L, H},
         0x40 - 2},
        {"pin edges: a falling edge does not",
         tcr_external_input | tcr_external_enable,
         {H, L, L, L},
         0x40},
        {"pin edges through /2",
         tcr_external_input | tcr_external_enable | 0x01,
         {L, H, L, H, L, H},
         0x40 - 1},
    };
    for (const TimerPinCase& c : cases) {
        SCOPED_TRACE(c.name);
        Cpu cpu = cpu_with_code({});
        for (size_t i = 0; i < c.pin_per_step.size(); ++i) cpu.memory[origin + i] = 0x9D;
        cpu.cc = E | I;
        cpu_store_by_unit(cpu, timer_control, c.control);
        cpu_store_by_unit(cpu, timer_data, 0x40);
        for (const bool level : c.pin_per_step) {
            cpu_set_timer_pin(cpu, level);
            cpu_step(cpu);
        }
        EXPECT_EQ(cpu.memory[timer_data], c.count_after);
    }
}

TEST(TimerPin, AnEdgeThatReachesZeroRequestsTheInterrupt) {
    Cpu cpu = cpu_with_code({0x9D});
    cpu_store_by_unit(cpu, timer_control, tcr_external_input | tcr_external_enable);
    cpu_store_by_unit(cpu, timer_data, 1);
    cpu_set_timer_pin(cpu, false);
    EXPECT_FALSE(cpu.memory[timer_control] & tcr_request);
    cpu_set_timer_pin(cpu, true);
    EXPECT_EQ(cpu.memory[timer_data], 0);
    EXPECT_TRUE(cpu.memory[timer_control] & tcr_request);
}

}  // namespace
}  // namespace unit_test
