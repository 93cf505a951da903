// Running and stepping the program from the monitor, its stops, loading,
// uploading, the break replies and power-on.
#include "chip/chip.h"
#include "unit/monitor.h"
#include "unit/monitor_text.h"
#include "unit/upload_records.h"

namespace sim {

namespace {

constexpr char banner[] = "QUILLMOR SIMULATED MC68705P3 UNIT";

void show_illegal_opcode(Unit& unit) {
    unit.output += "\r\nILLEGAL OPCODE ";
    append_hex(unit.output, cpu_opcode_at_pc(unit.cpu), 2);
    unit.output += " AT ";
    append_hex(unit.output, unit.cpu.pc, 3);
}

void show_stop(Unit& unit) {
    append_register_line(unit.output, unit.cpu);
    monitor_to_prompt(unit);
}

// Runs the program until the cycle count that belongs to `time`.
void run_until(Unit& unit, int64_t time) {
    uint16_t addresses[breakpoint_count];
    uint8_t numbers[breakpoint_count];
    uint8_t count = 0;
    for (uint8_t i = 0; i < breakpoint_count; ++i) {
        if (!unit.breakpoint_set[i]) continue;
        addresses[count] = unit.breakpoints[i];
        numbers[count++] = static_cast<uint8_t>(i + 1);
    }
    const bool nothing_ran = unit.cpu.steps == unit.run_start_steps;
    RunLimits limits{UINT64_MAX,
                     unit.run_start_cycles + static_cast<uint64_t>(time - unit.run_start_time),
                     addresses, count, nothing_ran ? unit.run_start_pc : -1};
    const RunResult result = unit.has_stimulus ? stimulus_run(unit.cpu, limits, unit.stimulus)
                                               : cpu_run(unit.cpu, limits);
    if (result.stop == RunStop::breakpoint) {
        unit.output += "\r\nBREAK ";
        unit.output += static_cast<char>('0' + numbers[result.breakpoint_index]);
        show_stop(unit);
    } else if (result.stop == RunStop::illegal_opcode) {
        show_illegal_opcode(unit);
        show_stop(unit);
    }
}

}  // namespace

void monitor_power_on(Unit& unit) {
    cpu_power_on(unit.cpu);
    for (bool& set : unit.breakpoint_set) set = false;
    unit.dialog = Dialog::prompt;
    unit.scan_code_follows = false;
}

void monitor_start_run(Unit& unit) {
    if (unit.has_stimulus) {
        // Each run sees the stimulus from its first line, with the pins as
        // nothing drives them.
        for (uint8_t port = 0; port < port_count; ++port) {
            cpu_set_input_levels(unit.cpu, port, port_pin_mask[port]);
        }
        cpu_set_irq_pin(unit.cpu, true);
        cpu_set_timer_pin(unit.cpu, true);
        stimulus_restart(unit.stimulus, unit.cpu.cycles);
    }
    unit.run_start_cycles = unit.cpu.cycles;
    unit.run_start_steps = unit.cpu.steps;
    unit.run_start_pc = unit.cpu.pc;
    unit.run_start_time = unit.now;
    unit.dialog = Dialog::running;
}

void monitor_single_step(Unit& unit) {
    // One instruction: an interrupt that is due is entered first, and the
    // step then runs the first instruction of its handler.
    StepOutcome outcome = cpu_step(unit.cpu);
    if (outcome == StepOutcome::interrupt_entered) outcome = cpu_step(unit.cpu);
    if (outcome == StepOutcome::illegal_opcode) show_illegal_opcode(unit);
    show_stop(unit);
}

void monitor_finish_load(Unit& unit) {
    unit.output += new_line;
    append_decimal(unit.output, unit.loader.counts.loaded, 4);
    unit.output += " BYTES LOADED";
    if (unit.loader.counts.out_of_range > 0) {
        unit.output += new_line;
        append_decimal(unit.output, unit.loader.counts.out_of_range, 4);
        unit.output += " BYTES OUT OF RANGE";
    }
    monitor_to_prompt(unit);
}

void monitor_send_upload(Unit& unit) {
    // The records go straight into the PC's source text, so they start at
    // once rather than on a new line.
    append_upload_records(unit.output, unit.cpu);
    unit.output += static_cast<char>(upload_end_byte);
    monitor_to_prompt(unit);
}

void monitor_advance(Unit& unit, int64_t time) {
    if (unit.dialog == Dialog::running) {
        run_until(unit, time);
    } else if (unit.dialog == Dialog::upload_wait && time >= unit.upload_deadline) {
        append_line(unit.output, "UPLOAD REFUSED");
        monitor_to_prompt(unit);
    } else if (unit.dialog == Dialog::loading && time >= unit.load_deadline) {
        // The stream stopped without its end record: what came is kept.
        monitor_finish_load(unit);
    }
}

int64_t monitor_next_event(const Unit& unit) {
    switch (unit.dialog) {
        case Dialog::running:
            return unit.now;
        case Dialog::upload_wait:
            return unit.upload_deadline;
        case Dialog::loading:
            return unit.load_deadline;
        default:
            return no_monitor_event;
    }
}

void monitor_break_seen(Unit& unit) {
    // The program stops where it is; whatever the monitor was doing is left.
    unit.dialog = Dialog::prompt;
    unit.scan_code_follows = false;
}

void monitor_short_break(Unit& unit) {
    append_register_line(unit.output, unit.cpu);
    unit.output += static_cast<char>(unit_ready_byte);
    monitor_to_prompt(unit);
}

void monitor_long_break(Unit& unit) {
    cpu_reset(unit.cpu);
    append_line(unit.output, banner);
    unit.output += static_cast<char>(unit_ready_byte);
    monitor_to_prompt(unit);
}

}  // namespace sim
