// The record of the simulated MC68705P3: registers, the 2 KB memory map with
// its registers, the timer, the ports and the pins. The calls on it are the
// chip's face (chip/chip.h); this header holds the record, and the write of a
// running program that the instruction handlers share.
#pragma once

#include <cstdint>

#include "chip/memory_map.h"

namespace sim {

// One write of a running program to a port data register.
struct PortWrite {
    uint64_t cycle;  // cpu.cycles when the writing instruction began
    uint8_t port;    // 0 = A, 1 = B, 2 = C
    uint8_t value;
};
constexpr uint32_t port_log_capacity = 64;

// A running program's write to the timer data or control register, held
// while the writing instruction's own cycles reach the timer.
struct TimerWrite {
    bool pending;
    uint16_t address;
    uint8_t value;
};

struct Cpu {
    uint8_t a;    // accumulator
    uint8_t x;    // index register
    uint8_t cc;   // 1 1 1 H I N Z C
    uint8_t sp;   // 0x60..0x7F
    uint16_t pc;  // 11 bits
    // The whole address space. Registers live at their own addresses (the
    // timer keeps its count in memory[timer_data], brought up to date before
    // anything reads it), so every read is a plain load; writes go through
    // the memory map. The bootstrap ROM bytes stay 0.
    uint8_t memory[address_space_size];
    uint64_t cycles;     // machine cycles since power-on (1 MHz on the unit)
    uint64_t steps;      // instructions executed since power-on
    bool irq_pin_high;   // level of the external interrupt pin
    bool irq_latched;    // a falling edge waits to be served
    uint32_t prescaler;  // cycles counted towards the next timer decrement
    TimerWrite timer_write;
    // The timer is brought up to date when needed (chip/cpu_timer.h): the
    // cycle count it stands at, and the one at which it must be looked at
    // next.
    uint64_t timer_cycles;
    uint64_t timer_due;
    // The last port_log_capacity writes to port data registers, oldest first
    // once the ring has wrapped; port_write_count counts all of them.
    PortWrite port_log[port_log_capacity];
    uint32_t port_write_count;
    bool timer_pin_high;  // level of the timer pin (chip/chip.h)
    // The ports' output latches and the levels driven onto their pins from
    // outside; memory[port] holds what a read of the port gives (chip/chip.h).
    uint8_t port_latch[port_count];
    uint8_t input_levels[port_count];
};

enum class StepOutcome : uint8_t {
    executed,           // one instruction ran
    interrupt_entered,  // an interrupt was taken; no instruction ran
    illegal_opcode,     // the opcode at PC is outside the table; nothing changed
    // One instruction ran and went back to itself (HERE BRA HERE, a JMP to
    // itself, a bit test waiting on a byte the loop does not change): said
    // only inside the plain run, which then counts the turns at once.
    looped,
};

// A write by the running program: registers and RAM only (EPROM is read-only).
// A write to the timer data or control register waits in cpu.timer_write
// until the instruction's cycles have been counted (cpu_timer.h).
void cpu_store_by_program(Cpu& cpu, uint16_t address, uint8_t value);

}  // namespace sim
