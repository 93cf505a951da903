// The run loop over cpu_step.
#include "unit/cpu_run.h"

namespace {

// Returns the index of the breakpoint at the address, or -1.
int breakpoint_at(const RunLimits& limits, uint16_t address) {
    for (int i = 0; i < limits.breakpoint_count; ++i) {
        if (limits.breakpoints[i] == address) return i;
    }
    return -1;
}

}  // namespace

RunResult cpu_run(Cpu& cpu, const RunLimits& limits) {
    bool passing = limits.pass_address >= 0;
    for (;;) {
        if (cpu.steps >= limits.step_limit) return {RunStop::step_limit, 0};
        if (cpu.cycles >= limits.cycle_limit) return {RunStop::cycle_limit, 0};
        if (limits.breakpoint_count > 0 && !(passing && cpu.pc == limits.pass_address)) {
            const int index = breakpoint_at(limits, cpu.pc);
            if (index >= 0) return {RunStop::breakpoint, static_cast<uint8_t>(index)};
        }
        const StepOutcome outcome = cpu_step(cpu);
        if (outcome == StepOutcome::illegal_opcode) return {RunStop::illegal_opcode, 0};
        if (outcome == StepOutcome::executed) passing = false;
    }
}
