// Stop conditions and the watched loop of quillmor-unit's runs.
#include "unit/run_stops.h"

#include "unit/cpu_run.h"
#include "unit/decode_table.h"
#include "unit/profile.h"
#include "unit/vcd_writer.h"

namespace sim {

namespace {

constexpr uint8_t opcode_bra = 0x20;
constexpr uint8_t opcode_jmp_direct = 0xBC;
constexpr uint8_t opcode_jmp_extended = 0xCC;

bool loops_on_itself(const Cpu& cpu) {
    const uint16_t pc = cpu.pc;
    const uint8_t opcode = cpu.memory[pc];
    const uint8_t first = cpu.memory[(pc + 1) & address_mask];
    switch (opcode) {
        case opcode_bra:
            return first == 0xFE;  // a displacement of -2: back to itself
        case opcode_jmp_direct:
            return first == pc;
        case opcode_jmp_extended:
            return ((first << 8 | cpu.memory[(pc + 2) & address_mask]) & address_mask) == pc;
        default:
            return false;
    }
}

// The trace lines are made in one block, written when it is full.
char trace_block[1 << 16];

// The loop of single steps.
class WatchedRun {
  public:
    WatchedRun(Cpu& cpu, const RunPlan& plan, const RunWatchers& watchers)
        : cpu_(cpu), plan_(plan), watchers_(watchers) {}

    RunEnd run() {
        const RunEnd end = loop();
        flush_trace();
        return end;
    }

  private:
    RunEnd loop() {
        bool passing = true;  // the start address does not count as reached
        if (plan_.stimulus != nullptr) apply_stimulus(*plan_.stimulus);
        if (inputs_written_) vcd_record(*watchers_.vcd, cpu_, cpu_.cycles);
        inputs_written_ = false;
        for (;;) {
            if (cpu_.steps >= plan_.step_limit) return RunEnd::steps;
            if (cpu_.cycles >= plan_.cycle_limit) return RunEnd::cycles;
            if (!passing && cpu_.pc == plan_.until) return RunEnd::until;
            if (plan_.until_halt && run_halted(cpu_, stimulus_left())) return RunEnd::halt;
            const uint16_t pc = cpu_.pc;
            const uint8_t opcode = cpu_.memory[pc];
            const bool external = cpu_.irq_latched;
            const uint64_t cycles_before = cpu_.cycles;
            uint8_t bytes[3];
            if (watchers_.trace != nullptr) {
                bytes[0] = opcode;
                bytes[1] = cpu_.memory[(pc + 1) & address_mask];
                bytes[2] = cpu_.memory[(pc + 2) & address_mask];
            }
            const StepOutcome outcome = cpu_step(cpu_);
            if (outcome == StepOutcome::illegal_opcode) return RunEnd::illegal_opcode;
            const bool executed = outcome == StepOutcome::executed;
            if (executed) passing = false;
            if (watchers_.profile != nullptr) {
                if (executed) {
                    profile_count_instruction(*watchers_.profile, pc, decode_table[opcode].cycles);
                } else {
                    profile_count_interrupt(*watchers_.profile, external,
                                            cpu_.cycles - cycles_before);
                }
            }
            if (plan_.stimulus != nullptr) apply_stimulus(*plan_.stimulus);
            if (watchers_.vcd != nullptr) {
                if (inputs_written_) {
                    vcd_record(*watchers_.vcd, cpu_, cpu_.cycles);
                    inputs_written_ = false;
                } else {
                    vcd_observe(*watchers_.vcd, cpu_, cpu_.cycles);
                }
            }
            if (watchers_.trace != nullptr) trace(bytes, pc, external, executed);
        }
    }

    bool stimulus_left() const {
        return plan_.stimulus != nullptr && stimulus_next_cycle(*plan_.stimulus) != UINT64_MAX;
    }

    // Applies the events due at this boundary (after a step: those that fell
    // inside it), one time after the other, so that the dump shows each level
    // at the time the stimulus drives it; the CPU sees them all here, at the
    // first boundary at or after their time, as in cpu_run.
    void apply_stimulus(Stimulus& stimulus) {
        for (;;) {
            const uint64_t due = stimulus_next_cycle(stimulus);
            if (due > cpu_.cycles) return;
            const uint64_t now = cpu_.cycles;
            cpu_.cycles = due;
            stimulus_apply_due(cpu_, stimulus);
            cpu_.cycles = now;
            if (watchers_.vcd != nullptr) {
                vcd_record_inputs(*watchers_.vcd, cpu_, due);
                inputs_written_ = true;
            }
        }
    }

    void trace(const uint8_t* bytes, uint16_t pc, bool external, bool executed) {
        if (used_ + trace_line_capacity > sizeof trace_block) flush_trace();
        char* line = trace_block + used_;
        used_ += executed ? instruction_trace_line(bytes, pc, cpu_, line)
                          : interrupt_trace_line(pc, external, cpu_, line);
    }

    void flush_trace() {
        if (used_ > 0) watchers_.trace->write(watchers_.trace->context, trace_block, used_);
        used_ = 0;
    }

    Cpu& cpu_;
    const RunPlan& plan_;
    const RunWatchers& watchers_;
    size_t used_ = 0;
    bool inputs_written_ = false;  // the dump has had inputs since the last full record
};

}  // namespace

bool run_halted(const Cpu& cpu, bool stimulus_left) {
    if (!loops_on_itself(cpu)) return false;
    if (cpu.cc & cc_interrupt_mask) return true;
    if (cpu.irq_latched || stimulus_left) return false;
    const uint8_t control = cpu.memory[timer_control];
    if (control & tcr_mask) return true;
    if (control & tcr_request) return false;
    // Counting the timer pin, which nothing moves any more.
    return (control & tcr_external_input) != 0;
}

RunEnd run_program(Cpu& cpu, const RunPlan& plan, const RunWatchers& watchers) {
    const bool watched = watchers.trace != nullptr || watchers.vcd != nullptr ||
                         watchers.profile != nullptr || plan.until_halt;
    if (watched) return WatchedRun(cpu, plan, watchers).run();
    const uint16_t breakpoint = static_cast<uint16_t>(plan.until);
    const RunLimits limits{plan.step_limit,
                           plan.cycle_limit,
                           &breakpoint,
                           static_cast<uint8_t>(plan.until >= 0 ? 1 : 0),
                           plan.until >= 0 ? static_cast<int32_t>(cpu.pc) : -1,
                           plan.stimulus};
    const RunResult result = cpu_run(cpu, limits);
    switch (result.stop) {
        case RunStop::step_limit:
            return RunEnd::steps;
        case RunStop::cycle_limit:
            return RunEnd::cycles;
        case RunStop::breakpoint:
            return RunEnd::until;
        case RunStop::illegal_opcode:
            break;
    }
    return RunEnd::illegal_opcode;
}

}  // namespace sim
