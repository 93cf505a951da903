// The runs of `quillmor-unit run`: when a run stops (a step or cycle count,
// an address reached, the program halted) and what watches it as it goes (a
// trace, a value change dump, a profile). A run watched by nothing and not
// asked to find a halt goes through cpu_run at full speed; otherwise a loop
// of single steps here hands each step to its watchers.
#pragma once

#include <cstdint>

#include "chip/chip.h"
#include "chip/stimulus.h"
#include "firmware_test/trace.h"

namespace sim {

struct Profile;
struct RunChecks;
struct UartDecoder;
struct VcdWriter;

enum class RunEnd : uint8_t {
    steps,           // the step limit
    cycles,          // the cycle limit
    until,           // the PC reached the address asked for
    halt,            // the program loops on one instruction for good
    illegal_opcode,  // the opcode at PC is outside the table
    write,           // an instruction wrote the byte watched (--until-write)
    exit,            // the program wrote its exit code (--exit-code)
};

struct RunPlan {
    uint64_t step_limit;   // stop when cpu.steps reaches this
    uint64_t cycle_limit;  // stop when cpu.cycles reaches this
    int32_t until;         // stop when the PC is here, once an instruction has run (-1: none)
    bool until_halt;       // stop when the program has halted (run_halted)
    // Levels put on the pins as the run passes their times, or nullptr. As in
    // cpu_run, the events due are applied between instructions, at the first
    // boundary at or after their time.
    Stimulus* stimulus;
};

struct RunWatchers {
    const TraceSink* trace;  // a trace line each instruction and interrupt, or nullptr
    VcdWriter* vcd;          // or nullptr
    Profile* profile;        // or nullptr
    // The checks of unit/run_checks.h and the watchpoint of --until-write
    // (RunEnd::write), or nullptr.
    RunChecks* checks = nullptr;
    UartDecoder* uart = nullptr;  // a serial line's receiver on a pin, or nullptr
};

// Whether the program is halted: the instruction at PC branches or jumps to
// itself (BRA *, JMP *) and no interrupt can take it from there, because I is
// set, or because nothing can request one any more: no external request is
// latched, the timer's interrupt is masked or its counter has nothing to count,
// and no stimulus is left to move a pin (`stimulus_left`).
bool run_halted(const Cpu& cpu, bool stimulus_left);

RunEnd run_program(Cpu& cpu, const RunPlan& plan, const RunWatchers& watchers);

}  // namespace sim
