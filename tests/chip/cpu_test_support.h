// Helpers for the CPU tests: a CPU with code at 0x100, flag names, and a
// one-instruction case runner shared by the table-driven tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "chip/chip.h"

using namespace sim;

namespace unit_test {

// Short names of the condition code bits, for the case tables.
constexpr uint8_t H = cc_half_carry;
constexpr uint8_t I = cc_interrupt_mask;
constexpr uint8_t N = cc_negative;
constexpr uint8_t Z = cc_zero;
constexpr uint8_t C = cc_carry;
constexpr uint8_t E = cc_always_set;

constexpr uint16_t origin = 0x100;  // where test code starts
constexpr uint16_t data = 0x050;    // the memory byte the cases use

inline void place(Cpu& cpu, uint16_t address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) cpu.memory[address++ & address_mask] = byte;
}

// A powered-on CPU with `code` at 0x100, PC there, I clear.
inline Cpu cpu_with_code(std::initializer_list<uint8_t> code) {
    Cpu cpu;
    cpu_power_on(cpu);
    place(cpu, origin, code);
    cpu.pc = origin;
    cpu.cc = E;
    return cpu;
}

// One instruction from a known state: registers, and the byte at `data`.
struct StepCase {
    const char* source;   // the instruction as written
    uint8_t code[3];      // its bytes, at 0x100
    uint8_t a, x, cc, m;  // before
    uint8_t a_after, x_after, cc_after, m_after;
    uint16_t pc_after;
    uint8_t cycles;
};

inline void run_step_case(const StepCase& c) {
    SCOPED_TRACE(c.source);
    Cpu cpu = cpu_with_code({c.code[0], c.code[1], c.code[2]});
    cpu.a = c.a;
    cpu.x = c.x;
    cpu.cc = c.cc;
    cpu.memory[data] = c.m;
    ASSERT_EQ(cpu_step(cpu), StepOutcome::executed);
    EXPECT_EQ(cpu.a, c.a_after) << "A";
    EXPECT_EQ(cpu.x, c.x_after) << "X";
    EXPECT_EQ(cpu.cc, c.cc_after) << "CC";
    EXPECT_EQ(cpu.memory[data], c.m_after) << "memory";
    EXPECT_EQ(cpu.pc, c.pc_after) << "PC";
    EXPECT_EQ(cpu.cycles, c.cycles) << "cycles";
}

}  // namespace unit_test
