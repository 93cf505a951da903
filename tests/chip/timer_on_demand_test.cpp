// The timer is brought up to date only when something can see it
// (chip/cpu_timer.h). Each program here runs twice from the same state: in
// the plain run, in stretches of varied length, and step by step, where
// every step leaves the timer's registers current. Both must agree on every
// register, counter and byte of memory at each stretch's end: the count
// read by the program, TIR and the interrupt it raises, writes held until
// their instruction's cycles are counted, the prescaler cleared, the timer
// pin gating and clocking the count, code run from the registers, and a
// loop on one instruction, which the plain run counts at once up to a limit
// or the timer's interrupt.
#include <cstring>
#include <random>
#include <vector>

#include "cpu_test_support.h"

using namespace sim;

namespace unit_test {
namespace {

constexpr uint16_t handler = 0x140;

struct TimerProgram {
    const char* name;
    std::vector<uint8_t> code;   // at 0x100, run with I clear
    std::vector<uint8_t> isr;    // at 0x140, the timer vector's handler
    bool toggle_timer_pin;       // flip the timer pin between stretches
    bool toggle_port_a = false;  // flip port A's input levels between stretches
};

const TimerProgram programs[] = {
    {"an interrupt every 800 cycles, the count reloaded (TIMER)",
     {0xA6, 0x64, 0xB7, 0x08, 0xA6, 0x03, 0xB7, 0x09, 0x20, 0xFE},
     {0x3C, 0x10, 0xA6, 0x64, 0xB7, 0x08, 0x1F, 0x09, 0x80},
     false},
    {"TIR polled with BRCLR, the count read, TIR cleared",
     {0xA6, 0x05, 0xB7, 0x08, 0xA6, 0x41, 0xB7, 0x09, 0x0F, 0x09, 0xFD,
      0x3C, 0x10, 0xB6, 0x08, 0xB7, 0x11, 0x1F, 0x09, 0x20, 0xF3},
     {0x80},
     false},
    {"the count read at every turn, prescaler 1",
     {0xA6, 0x40, 0xB7, 0x09, 0xB6, 0x08, 0xBB, 0x10, 0xB7, 0x10, 0x20, 0xF8},
     {0x80},
     false},
    {"the prescaler cleared and reselected, the count written",
     {0xA6, 0x0A, 0xB7, 0x09, 0x9D, 0xA6, 0x0B, 0xB7, 0x09, 0x4C, 0xB7, 0x08, 0x20, 0xF2},
     {0x3C, 0x12, 0x1F, 0x09, 0x80},
     false},
    {"code run from the registers: TDR fetched as an opcode",
     {0xA6, 0x40, 0xB7, 0x09, 0xCC, 0x00, 0x08},
     {0x80},
     false},
    {"the count gated by the timer pin (TIE)",
     {0xA6, 0x50, 0xB7, 0x09, 0xB6, 0x08, 0xB7, 0x20, 0x20, 0xFA},
     {0x80},
     true},
    {"the count clocked by the timer pin's edges (TIN TIE), interrupts on",
     {0xA6, 0x02, 0xB7, 0x08, 0xA6, 0x30, 0xB7, 0x09, 0xB6, 0x08, 0xB7, 0x20, 0x20, 0xFA},
     {0x3C, 0x10, 0x1F, 0x09, 0x80},
     true},
    {"waiting on port A bit 0 with BRCLR and BRSET, each turn counted at once",
     {0x01, 0x00, 0xFD, 0x3C, 0x10, 0x00, 0x00, 0xFD, 0x20, 0xF6},
     {0x80},
     false,
     true},
    {"a JMP to itself until the timer's interrupt, counted at once",
     {0xA6, 0x10, 0xB7, 0x08, 0xA6, 0x00, 0xB7, 0x09, 0xCC, 0x01, 0x08},
     {0x3C, 0x10, 0xA6, 0x10, 0xB7, 0x08, 0x1F, 0x09, 0x80},
     false},
};

Cpu prepared(const TimerProgram& program) {
    Cpu cpu;
    cpu_power_on(cpu);
    for (size_t i = 0; i < program.code.size(); ++i) {
        cpu_store_by_unit(cpu, static_cast<uint32_t>(origin + i), program.code[i]);
    }
    for (size_t i = 0; i < program.isr.size(); ++i) {
        cpu_store_by_unit(cpu, static_cast<uint32_t>(handler + i), program.isr[i]);
    }
    cpu_store_by_unit(cpu, timer_vector, handler >> 8);
    cpu_store_by_unit(cpu, timer_vector + 1, handler & 0xFF);
    cpu.pc = origin;
    cpu.cc = E;
    return cpu;
}

void expect_same(const Cpu& run, const Cpu& stepped, const std::string& where) {
    EXPECT_EQ(run.a, stepped.a) << where;
    EXPECT_EQ(run.x, stepped.x) << where;
    EXPECT_EQ(run.cc, stepped.cc) << where;
    EXPECT_EQ(run.sp, stepped.sp) << where;
    EXPECT_EQ(run.pc, stepped.pc) << where;
    EXPECT_EQ(run.cycles, stepped.cycles) << where;
    EXPECT_EQ(run.steps, stepped.steps) << where;
    EXPECT_EQ(run.prescaler, stepped.prescaler) << where;
    EXPECT_EQ(run.memory[timer_data], stepped.memory[timer_data]) << where;
    EXPECT_EQ(run.memory[timer_control], stepped.memory[timer_control]) << where;
    EXPECT_EQ(std::memcmp(run.memory, stepped.memory, sizeof run.memory), 0) << where;
}

TEST(TimerOnDemand, ThePlainRunAgreesWithTheRunStepByStep) {
    std::mt19937 random(2808);
    for (const TimerProgram& program : programs) {
        Cpu run = prepared(program);
        Cpu stepped = run;
        bool pin = true;
        for (int stretch = 0; stretch < 60; ++stretch) {
            // Stretches ended by a step limit and by a cycle limit, short and long.
            const uint64_t length = std::uniform_int_distribution<uint64_t>(1, 3000)(random);
            const bool by_cycles = stretch % 2 == 1;
            const RunLimits limits{by_cycles ? UINT64_MAX : run.steps + length,
                                   by_cycles ? run.cycles + length : UINT64_MAX, nullptr, 0, -1};
            const RunResult result = cpu_run(run, limits);
            bool illegal = false;
            while (stepped.steps < limits.step_limit && stepped.cycles < limits.cycle_limit) {
                if (cpu_step(stepped) == StepOutcome::illegal_opcode) {
                    illegal = true;
                    break;
                }
            }
            const std::string where =
                std::string(program.name) + ", stretch " + std::to_string(stretch);
            EXPECT_EQ(result.stop == RunStop::illegal_opcode, illegal) << where;
            expect_same(run, stepped, where);
            if (illegal || ::testing::Test::HasFailure()) break;
            if (program.toggle_port_a) {
                const uint8_t levels = pin ? 0x00 : 0xFF;
                cpu_set_input_levels(run, 0, levels);
                cpu_set_input_levels(stepped, 0, levels);
                pin = !pin;
            }
            if (program.toggle_timer_pin) {
                pin = !pin;
                cpu_set_timer_pin(run, pin);
                cpu_set_timer_pin(stepped, pin);
            }
        }
    }
}

TEST(TimerOnDemand, TheUnitsWritesToTheTimerCountFromWhereTheTimerStands) {
    // A run leaves the timer current; the unit then reloads TDR and selects
    // another prescaler, and the next run counts from there.
    Cpu run = prepared(programs[2]);
    cpu_run(run, {UINT64_MAX, 1000, nullptr, 0, -1});
    Cpu stepped = run;
    cpu_store_by_unit(run, timer_data, 0x20);
    cpu_store_by_unit(run, timer_control, 0x42);
    cpu_store_by_unit(stepped, timer_data, 0x20);
    cpu_store_by_unit(stepped, timer_control, 0x42);
    cpu_run(run, {UINT64_MAX, 5000, nullptr, 0, -1});
    while (stepped.cycles < 5000) cpu_step(stepped);
    expect_same(run, stepped, "after the unit's writes");
}

}  // namespace
}  // namespace unit_test
