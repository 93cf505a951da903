// One step of the CPU as an inline function, for the loops that run a
// program one instruction at a time: cpu_run's and the watched run's
// (firmware_test/run_stops.h). Inlined there, a step costs the interrupt check and one
// indirect call of the opcode's handler (cpu_run's plain loop instead keeps
// the registers in locals and dispatches by a switch, chip/cpu.cpp).
#pragma once

#include <array>

#include "chip/cpu.h"
#include "chip/cpu_timer.h"

namespace sim {

// Executes the instruction whose opcode indexes it (chip/cpu.cpp).
using OpcodeHandler = StepOutcome (*)(Cpu&);
extern const std::array<OpcodeHandler, 256> cpu_opcode_handlers;

// Enters the pending interrupt: the external one before the timer's.
StepOutcome cpu_enter_pending_interrupt(Cpu& cpu);

inline bool cpu_interrupt_pending(const Cpu& cpu) {
    return cpu.irq_latched || (cpu.memory[timer_control] & (tcr_request | tcr_mask)) == tcr_request;
}

// cpu_step, inline. Like cpu_step it leaves the timer's registers up to
// date, for the watchers that read them after every step.
[[gnu::always_inline]] inline StepOutcome cpu_step_inline(Cpu& cpu) {
    if (!(cpu.cc & cc_interrupt_mask) && cpu_interrupt_pending(cpu)) {
        const StepOutcome entered = cpu_enter_pending_interrupt(cpu);
        cpu_timer_catch_up(cpu);
        return entered;
    }
    if (__builtin_expect(cpu.pc <= timer_control, 0)) cpu_timer_catch_up(cpu);
    const StepOutcome outcome = cpu_opcode_handlers[cpu.memory[cpu.pc]](cpu);
    cpu_timer_catch_up(cpu);
    return outcome;
}

}  // namespace sim
