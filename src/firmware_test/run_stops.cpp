// Stop conditions and the watched loop of quillmor-unit's runs.
#include "firmware_test/run_stops.h"

#include <array>
#include <utility>
#include <vector>

#include "chip/chip.h"
#include "chip/cpu_step.h"
#include "chip/decode_table.h"
#include "chip/instruction_table.h"
#include "firmware_test/profile.h"
#include "firmware_test/run_checks.h"
#include "firmware_test/uart_decoder.h"
#include "firmware_test/vcd_writer.h"

namespace sim {

namespace {

// The instructions a halted program loops on.
constexpr uint8_t opcode_bra = opcode_of(Mnemonic::BRA, AddressingMode::relative);
constexpr uint8_t opcode_jmp_direct = opcode_of(Mnemonic::JMP, AddressingMode::direct);
constexpr uint8_t opcode_jmp_extended = opcode_of(Mnemonic::JMP, AddressingMode::extended);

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

// The trace lines are made in a block of the run's own, written when it is
// full.
constexpr size_t trace_block_size = 1 << 16;

// What a watched run has, one bit each; the loop of single steps is made for
// each set, so that a run pays only for what it has.
constexpr unsigned watch_trace = 1;
constexpr unsigned watch_vcd = 2;
constexpr unsigned watch_vcd_pc = 4;  // the dump shows the program counter
constexpr unsigned watch_profile = 8;
constexpr unsigned watch_stops = 16;  // --until or --until-halt
constexpr unsigned watch_checks = 32;  // the checks and --until-write (unit/run_checks.h)
// The world around the chip: a wired stimulus (its board looked at after
// each instruction) or a serial line's receiver.
constexpr unsigned watch_world = 64;
constexpr unsigned watch_sets = 128;

template <unsigned watch>
class WatchedRun {
    static constexpr bool with_trace = (watch & watch_trace) != 0;
    static constexpr bool with_vcd = (watch & watch_vcd) != 0;
    static constexpr bool with_vcd_pc = (watch & watch_vcd_pc) != 0;
    static constexpr bool with_profile = (watch & watch_profile) != 0;
    static constexpr bool with_stops = (watch & watch_stops) != 0;
    static constexpr bool with_checks = (watch & watch_checks) != 0;
    static constexpr bool with_world = (watch & watch_world) != 0;

  public:
    WatchedRun(Cpu& cpu, const RunPlan& plan, const RunWatchers& watchers)
        : cpu_(cpu), plan_(plan), watchers_(watchers) {}

    RunEnd run() {
        if constexpr (with_trace) trace_block_.resize(trace_block_size);
        const RunEnd end = loop();
        flush_trace();
        return end;
    }

  private:
    // The limits and watchers are kept in locals, so that the call of each
    // step's handler does not make the loop load them again.
    RunEnd loop() {
        Cpu& cpu = cpu_;
        bool passing = true;  // the start address does not count as reached
        if (plan_.stimulus != nullptr) apply_stimulus(*plan_.stimulus);
        VcdWriter* const vcd = watchers_.vcd;
        Profile* const profile = watchers_.profile;
        RunChecks* const checks = watchers_.checks;
        uint64_t key_low = 0;
        uint64_t key_high = 0;
        uint64_t mask_low = 0;
        uint64_t mask_high = 0;
        if constexpr (with_vcd) {
            vcd_observe(*vcd, cpu, cpu.cycles);
            key_low = vcd->key_low;
            key_high = vcd->key_high;
            mask_low = vcd->mask_low;
            mask_high = vcd->mask_high;
        }
        const uint64_t step_limit = plan_.step_limit;
        const uint64_t cycle_limit = plan_.cycle_limit;
        const int32_t until = plan_.until;
        const bool until_halt = plan_.until_halt;
        Stimulus* const wired =
            plan_.stimulus != nullptr && plan_.stimulus->wired ? plan_.stimulus : nullptr;
        UartDecoder* const uart = watchers_.uart;
        uint64_t outputs = board_outputs_key(cpu);
        // The cycle limit and the stimulus's next event in one comparison.
        uint64_t next_stop = next_due_ < cycle_limit ? next_due_ : cycle_limit;
        for (;;) {
            if (cpu.steps >= step_limit) return RunEnd::steps;
            if (cpu.cycles >= next_stop) {
                if (cpu.cycles >= cycle_limit) return RunEnd::cycles;
            }
            if constexpr (with_stops) {
                if (cpu.pc == until && !passing) return RunEnd::until;
                if (until_halt && run_halted(cpu, stimulus_left())) return RunEnd::halt;
            }
            const uint16_t pc = cpu.pc;
            const uint8_t opcode = cpu.memory[pc];
            const bool external = cpu.irq_latched;
            const uint64_t cycles_before = cpu.cycles;
            uint8_t bytes[3];
            StepAccess access{};
            if constexpr (with_checks) access = checks_before(cpu);
            if constexpr (with_trace) {
                bytes[0] = opcode;
                bytes[1] = cpu.memory[(pc + 1) & address_mask];
                bytes[2] = cpu.memory[(pc + 2) & address_mask];
            }
            const StepOutcome outcome = cpu_step_inline(cpu);
            if (outcome == StepOutcome::illegal_opcode) return RunEnd::illegal_opcode;
            const bool executed = outcome == StepOutcome::executed;
            if (executed) passing = false;
            bool written = false;
            if constexpr (with_checks) {
                written = checks_after(*checks, cpu, access, executed);
                checks_pins(*checks, cpu);
            }
            if constexpr (with_profile) {
                if (executed) {
                    profile_count_instruction(*profile, pc, decode_table[opcode].cycles);
                } else {
                    profile_count_interrupt(*profile, external, cpu.cycles - cycles_before);
                }
            }
            if (cpu.cycles >= next_stop && cpu.cycles >= next_due_) {
                apply_stimulus(*plan_.stimulus);
                next_stop = next_due_ < cycle_limit ? next_due_ : cycle_limit;
            }
            if constexpr (with_world) {
                // An output changed reaches the inputs connected to it at the
                // end of the instruction that changed it.
                if (wired != nullptr) {
                    const uint64_t now = board_outputs_key(cpu);
                    if (now != outputs) {
                        outputs = now;
                        stimulus_resolve(cpu, *wired);
                    }
                }
                if (uart != nullptr) uart_observe(*uart, cpu, cpu.cycles);
            }
            if constexpr (with_vcd) {
                uint64_t low;
                uint64_t high;
                vcd_key(cpu, with_vcd_pc, low, high);
                low &= mask_low;
                high &= mask_high;
                if (low != key_low || high != key_high) {
                    vcd_record(*vcd, cpu, cpu.cycles);
                    key_low = low;
                    key_high = high;
                }
            }
            if constexpr (with_trace) trace(bytes, pc, external, executed);
            if constexpr (with_checks) {
                if (written) return checks->exited ? RunEnd::exit : RunEnd::write;
            }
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
            next_due_ = due;
            if (due > cpu_.cycles) return;
            const uint64_t now = cpu_.cycles;
            cpu_.cycles = due;
            const size_t first = stimulus.next;
            stimulus_apply_due(cpu_, stimulus);
            if constexpr (with_checks) {
                checks_stimulus_events(*watchers_.checks, cpu_, stimulus, first, stimulus.next);
            }
            if constexpr (with_world) {
                if (watchers_.uart != nullptr) uart_observe(*watchers_.uart, cpu_, due);
            }
            cpu_.cycles = now;
            if constexpr (with_vcd) vcd_record_inputs(*watchers_.vcd, cpu_, due);
        }
    }

    void trace(const uint8_t* bytes, uint16_t pc, bool external, bool executed) {
        if (used_ + trace_line_capacity > trace_block_size) flush_trace();
        char* line = trace_block_.data() + used_;
        const TraceNames* names = watchers_.trace->names;
        used_ += executed ? instruction_trace_line(bytes, pc, cpu_, names, line)
                          : interrupt_trace_line(pc, external, cpu_, names, line);
    }

    void flush_trace() {
        if constexpr (!with_trace) return;
        if (used_ > 0) watchers_.trace->write(watchers_.trace->context, trace_block_.data(), used_);
        used_ = 0;
    }

    Cpu& cpu_;
    const RunPlan& plan_;
    const RunWatchers& watchers_;
    std::vector<char> trace_block_;
    size_t used_ = 0;
    uint64_t next_due_ = UINT64_MAX;  // when the stimulus's next event is due
};

// Each starts a cache line, as cpu_run's handlers do, so that its speed does
// not hang on where the linker places it.
template <unsigned watch>
[[gnu::aligned(64)]] RunEnd run_watched(Cpu& cpu, const RunPlan& plan,
                                        const RunWatchers& watchers) {
    return WatchedRun<watch>(cpu, plan, watchers).run();
}

using WatchedRunner = RunEnd (*)(Cpu&, const RunPlan&, const RunWatchers&);

// The program counter counts only in a dump: without one, its bit is dropped.
constexpr unsigned watch_set(size_t set) {
    return static_cast<unsigned>((set & watch_vcd) ? set : set & ~watch_vcd_pc);
}

template <size_t... sets>
constexpr std::array<WatchedRunner, watch_sets> make_watched_runners(std::index_sequence<sets...>) {
    return {&run_watched<watch_set(sets)>...};
}

constexpr std::array<WatchedRunner, watch_sets> watched_runners =
    make_watched_runners(std::make_index_sequence<watch_sets>{});

}  // namespace

bool run_halted(const Cpu& cpu, bool stimulus_left) {
    if (!loops_on_itself(cpu)) return false;
    if (cpu.cc & cc_interrupt_mask) return true;
    if (cpu.irq_latched || stimulus_left) return false;
    const uint8_t control = cpu_read(cpu, timer_control);
    if (control & tcr_mask) return true;
    if (control & tcr_request) return false;
    // Counting the timer pin, which nothing moves any more.
    return (control & tcr_external_input) != 0;
}

RunEnd run_program(Cpu& cpu, const RunPlan& plan, const RunWatchers& watchers) {
    const bool world =
        watchers.uart != nullptr || (plan.stimulus != nullptr && plan.stimulus->wired);
    const bool watched = watchers.trace != nullptr || watchers.vcd != nullptr ||
                         watchers.profile != nullptr || watchers.checks != nullptr ||
                         plan.until_halt || world;
    if (watched) {
        unsigned watch = 0;
        if (watchers.trace != nullptr) watch |= watch_trace;
        if (watchers.vcd != nullptr) watch |= watch_vcd;
        if (watchers.vcd != nullptr && watchers.vcd->with_pc) watch |= watch_vcd_pc;
        if (watchers.profile != nullptr) watch |= watch_profile;
        if (plan.until >= 0 || plan.until_halt) watch |= watch_stops;
        if (watchers.checks != nullptr) watch |= watch_checks;
        if (world) watch |= watch_world;
        return watched_runners[watch](cpu, plan, watchers);
    }
    const uint16_t breakpoint = static_cast<uint16_t>(plan.until);
    const RunLimits limits{plan.step_limit, plan.cycle_limit, &breakpoint,
                           static_cast<uint8_t>(plan.until >= 0 ? 1 : 0),
                           plan.until >= 0 ? static_cast<int32_t>(cpu.pc) : -1};
    const RunResult result =
        plan.stimulus != nullptr ? stimulus_run(cpu, limits, *plan.stimulus) : cpu_run(cpu, limits);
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
