// The pins of the simulated MC68705P3 as the world outside the chip sees
// them: ports A and B (8 pins each), port C (4 pins, PC0-PC3), the external
// interrupt pin and the timer pin.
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
// (cpu_set_irq_pin, chip/cpu.h); BIL and BIH test its level.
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

constexpr uint8_t port_count = 3;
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

}  // namespace sim
