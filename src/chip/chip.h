// The simulated MC68705P3's face: every call the rest of the program makes
// on the chip, in one place. The chip is a plain record (Cpu, chip/cpu.h)
// and these procedures; it never calls out, allocates or keeps state of its
// own.
//
//   power and reset    cpu_power_on, cpu_reset
//   the unit's access  cpu_store_by_unit, cpu_read
//   the pins           cpu_set_input_levels, cpu_set_irq_pin,
//                      cpu_set_timer_pin (driven from outside);
//                      cpu_pin_levels, cpu_port_latch, cpu_port_direction,
//                      cpu_input_levels, cpu_irq_pin_high, cpu_timer_pin_high
//   running            cpu_step (one instruction or interrupt), cpu_run (the
//                      plain run, where the time goes)
//
// What the world outside does to the chip it does between instructions,
// through the pin calls: a stimulus (chip/stimulus.h) applies its events at
// the boundary at or after their cycle, and anything else that drives a pin
// (another pin connected to it, a serial line sending into it) does the
// same; what the chip drives is read with cpu_pin_levels after a step (a
// serial line's receiver, a value change dump). A run that something
// watches step by step is the watched run of `quillmor-unit run`
// (firmware_test/run_stops.h), built on the chip's inline step
// (chip/cpu_step.h) so that it pays only for what watches it.
//
// Outside the chip, a register is read with cpu_read rather than from
// cpu.memory directly, so that a register the chip keeps in another form
// (the timer's count, say, computed from the cycles when it is asked for)
// has one place to be brought up to date.
//
// The pins as the world outside the chip sees them: ports A and B (8 pins
// each), port C (4 pins, PC0-PC3), the external interrupt pin and the timer
// pin.
//
// A port read gives the output latch for the bits whose data direction bit
// is 1 and the level on the pin for the others; a write sets the latch,
// whatever the direction. The level a pin shows outside is the latch where
// it is an output and the external level where it is an input. Every input
// is high until something drives it (cpu_power_on), so a program that is
// given no stimulus sees every input pin high.
//
// Port C has no pins for bits 4-7: a read of the port and cpu_pin_levels
// give them as 1, as undriven inputs would read; its latch keeps only bits
// 0-3 (cpu_port_latch gives bits 4-7 as 0), and its input levels only bits
// 0-3. A port number above 2 is ignored by the setters and reads 0.
//
// The interrupt pin: a falling edge requests the external interrupt
// (cpu_set_irq_pin); BIL and BIH test its level.
//
// The timer pin feeds the timer as the timer control register's TIN (bit
// 5) and TIE (bit 4) select:
//   TIN 0 TIE 0  the internal clock (one count per machine cycle)
//   TIN 0 TIE 1  the internal clock while the timer pin is high (a pulse
//                width is measured in machine cycles)
//   TIN 1 TIE 0  nothing: the timer stands still
//   TIN 1 TIE 1  each rising edge of the timer pin
// Counts go through the prescaler in every mode.
#pragma once

#include <cstdint>

#include "chip/cpu.h"

namespace sim {

// Clears the registers, the whole memory and the port latches, sets every
// input pin, the interrupt pin and the timer pin high, then resets.
void cpu_power_on(Cpu& cpu);
// Reset: I set, SP 0x7F, PC from the reset vector; DDRs cleared (every pin
// an input), timer stopped at 0xFF with its interrupt masked, the interrupt
// latch cleared. Memory, the port latches, the pin levels, A, X and the
// other flags are kept.
void cpu_reset(Cpu& cpu);

// A write by the unit's own monitor (load, memory dialog): it reaches the
// registers, RAM and the EPROM, but not the bootstrap ROM. Returns whether
// the byte was stored. Addresses above 0x7FF are refused.
bool cpu_store_by_unit(Cpu& cpu, uint32_t address, uint8_t value);
// What a read of the address gives at this instruction boundary, registers
// included (the address is taken modulo the 2 KB map).
inline uint8_t cpu_read(const Cpu& cpu, uint32_t address) {
    return cpu.memory[address & address_mask];
}
// The opcode of the instruction at PC (for stop messages).
inline uint8_t cpu_opcode_at_pc(const Cpu& cpu) {
    return cpu.memory[cpu.pc];
}

// The bits of each port that have a pin.
constexpr uint8_t port_pin_mask[port_count] = {0xFF, 0xFF, 0x0F};

// The external level driven onto port `port` (0 = A, 1 = B, 2 = C). It
// matters only for the pins whose data direction bit is 0.
void cpu_set_input_levels(Cpu& cpu, uint8_t port, uint8_t levels);
// The external levels as last driven (port C: bits 4-7 read 0).
uint8_t cpu_input_levels(const Cpu& cpu, uint8_t port);
// The level each pin shows outside the chip: the latch where the data
// direction bit is 1, the external level where it is 0 (port C: bits 4-7
// read 1).
uint8_t cpu_pin_levels(const Cpu& cpu, uint8_t port);
// The output latch, as the program or the unit last wrote it.
uint8_t cpu_port_latch(const Cpu& cpu, uint8_t port);
// The data direction register (1 = output).
uint8_t cpu_port_direction(const Cpu& cpu, uint8_t port);

// Sets the level of the external interrupt pin; a falling edge latches an
// interrupt request, as on the part.
void cpu_set_irq_pin(Cpu& cpu, bool high);
// The timer pin's level; a rising edge counts for the timer when TIN and
// TIE are both set.
void cpu_set_timer_pin(Cpu& cpu, bool high);
inline bool cpu_timer_pin_high(const Cpu& cpu) {
    return cpu.timer_pin_high;
}
// The interrupt pin's level (set with cpu_set_irq_pin).
inline bool cpu_irq_pin_high(const Cpu& cpu) {
    return cpu.irq_pin_high;
}

// Puts what a read of each port gives into memory[port]: after a change of
// a latch, a direction register or the input levels.
void cpu_refresh_port(Cpu& cpu, uint8_t port);

// Executes one instruction, or enters a pending unmasked interrupt.
StepOutcome cpu_step(Cpu& cpu);

// The plain run: until a limit, a breakpoint or an opcode outside the table.
// Used by the monitor (paced by a cycle limit), by quillmor-unit (a step
// limit) and by the benchmarks; a run with a stimulus is this run in
// stretches between its events (stimulus_run, chip/stimulus.h).
enum class RunStop : uint8_t {
    step_limit,      // the step limit was reached
    cycle_limit,     // cpu.cycles reached the cycle limit
    breakpoint,      // PC reached a breakpoint before executing there
    illegal_opcode,  // the opcode at PC is outside the table
};

struct RunLimits {
    uint64_t step_limit;          // stop when cpu.steps reaches this
    uint64_t cycle_limit;         // stop when cpu.cycles reaches this
    const uint16_t* breakpoints;  // addresses, or nullptr
    uint8_t breakpoint_count;
    // A breakpoint at this address is passed until an instruction has run,
    // so that a run can go on from the breakpoint it stopped at (-1: none).
    int32_t pass_address;
};

struct RunResult {
    RunStop stop;
    uint8_t breakpoint_index;  // which breakpoint, when stop is breakpoint
};

RunResult cpu_run(Cpu& cpu, const RunLimits& limits);

}  // namespace sim
