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

namespace sim {

// Brings the counter, the prescaler and TIR up to cpu.cycles.
void cpu_timer_catch_up(Cpu& cpu);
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
// the way.
void cpu_count_timer_input(Cpu& cpu, uint64_t counts);

}  // namespace sim
