// Runs the CPU until a limit, a breakpoint or an opcode outside the table:
// the plain run, where the time goes. Used by the monitor (paced by a cycle
// limit), by quillmor-unit (a step limit) and by the benchmarks; a run with a
// stimulus is this run in stretches between its events (chip/stimulus.h).
#pragma once

#include <cstdint>

#include "chip/cpu.h"

namespace sim {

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
