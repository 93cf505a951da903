// The timer, computed when it is needed rather than counted after every
// step. cpu.timer_cycles is the cycle count the counter, the prescaler and
// TIR stand at; the cycles since then reach them all at once, exactly as
// they would have step by step (the prescaler's carries add up the same),
// whenever something can see the difference:
//   - the program reads TDR or TCR (the step catches up first);
//   - the count is due to reach zero (cpu.timer_due): TIR rises at the
//     instruction boundary where it would have, so that the interrupt that
//     can follow is taken where it was;
//   - the program writes TDR or TCR (the write is held until the writing
//     instruction's own cycles have been counted, as on the part);
//   - the unit writes a timer register, or the timer pin changes;
//   - a run or a single step ends, so that outside a run memory[] holds the
//     timer's registers as they stand.
#pragma once

#include "chip/cpu.h"
#include "chip/memory_map.h"

namespace sim {

// Sets cpu.timer_due: the cycle count at which TIR next rises, or never
// (UINT64_MAX: TIR is set already, or no cycles reach the timer).
void cpu_timer_schedule(Cpu& cpu);
// Catches up, stores a held write, and schedules again.
void cpu_timer_update(Cpu& cpu);

// After the cycles of a step: the timer only when it is due.
inline void cpu_timer_check(Cpu& cpu) {
    if (cpu.cycles >= cpu.timer_due) cpu_timer_update(cpu);
}

// Counts `counts` timer inputs (machine cycles or timer pin edges) through
// the prescaler into the counter; TIR rises if the count reaches zero on
// the way (from zero it takes 256 decrements to get there again).
inline void cpu_count_timer_input(Cpu& cpu, uint64_t counts) {
    const uint32_t shift = cpu.memory[timer_control] & tcr_prescaler_select;
    const uint64_t total = cpu.prescaler + counts;
    const uint64_t decrements = total >> shift;
    cpu.prescaler = static_cast<uint32_t>(total & ((1u << shift) - 1));
    if (decrements == 0) return;
    const uint8_t count = cpu.memory[timer_data];
    const uint32_t decrements_to_zero = count == 0 ? 256 : count;
    if (decrements >= decrements_to_zero) cpu.memory[timer_control] |= tcr_request;
    cpu.memory[timer_data] = static_cast<uint8_t>(count - (decrements & 0xFF));
}

// Brings the counter, the prescaler and TIR up to cpu.cycles: the machine
// cycles since reach the timer as TIN and TIE let them (chip/chip.h): all of
// them, only while the timer pin is high, or none (with TIN set it counts
// the pin's edges, cpu_set_timer_pin). Inline: the watched run, whose
// watchers read the registers, calls it after every step.
inline void cpu_timer_catch_up(Cpu& cpu) {
    const uint64_t elapsed = cpu.cycles - cpu.timer_cycles;
    cpu.timer_cycles = cpu.cycles;
    const uint8_t control = cpu.memory[timer_control];
    if (control & (tcr_external_input | tcr_external_enable)) {
        if ((control & tcr_external_input) || !cpu.timer_pin_high) return;
    }
    if (elapsed != 0) cpu_count_timer_input(cpu, elapsed);
}

}  // namespace sim
