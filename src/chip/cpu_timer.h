// The timer: counts on by the machine cycles of each step, through the
// prescaler. Inline because the CPU calls it after every step.
#pragma once

#include "chip/cpu.h"

namespace sim {

// Stores the program's held write to the timer data or control register.
void cpu_finish_timer_write(Cpu& cpu);

// Counts `counts` timer inputs (machine cycles or timer pin edges) through
// the prescaler into the counter.
inline void cpu_count_timer_input(Cpu& cpu, uint32_t counts) {
    const uint32_t shift = cpu.memory[timer_control] & tcr_prescaler_select;
    cpu.prescaler += counts;
    const uint32_t decrements = cpu.prescaler >> shift;
    if (decrements == 0) return;
    cpu.prescaler &= (1u << shift) - 1;
    uint8_t& count = cpu.memory[timer_data];
    // The request is raised when the counter reaches zero, as on the part;
    // from zero it takes 256 decrements to get there again.
    const uint32_t decrements_to_zero = count == 0 ? 256 : count;
    if (decrements >= decrements_to_zero) cpu.memory[timer_control] |= tcr_request;
    count = static_cast<uint8_t>(count - decrements);
}

// The machine cycles of a step, as TIN and TIE let them reach the timer
// (chip/chip.h): all of them, only while the timer pin is high, or none
// (with TIN set the timer counts the pin's edges, cpu_set_timer_pin).
inline void cpu_advance_timer(Cpu& cpu, uint32_t cycles) {
    const uint8_t control = cpu.memory[timer_control];
    if (control & (tcr_external_input | tcr_external_enable)) {
        if ((control & tcr_external_input) || !cpu.timer_pin_high) return;
    }
    cpu_count_timer_input(cpu, cycles);
}

// The cycles of an executed instruction reach the timer as it stood before
// the instruction; a write to TDR or TCR lands after them, so the written
// value counts from the next instruction on.
inline void cpu_count_instruction_cycles(Cpu& cpu, uint32_t cycles) {
    cpu_advance_timer(cpu, cycles);
    if (cpu.timer_write.pending) cpu_finish_timer_write(cpu);
}

}  // namespace sim
