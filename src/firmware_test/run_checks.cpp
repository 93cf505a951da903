// The checks of a run: what each step read and wrote, the stack, the pins
// the stimulus drives, and their warnings.
#include "firmware_test/run_checks.h"

#include "chip/chip.h"

namespace sim {

namespace {

constexpr uint8_t interrupt_pushes = 5;
constexpr uint8_t stack_size = stack_top - stack_bottom + 1;
// More findings of one kind than this are counted, not listed.
constexpr size_t findings_listed = 8;

bool in_ram(uint16_t address) {
    return address >= ram_start && address <= ram_end;
}

uint8_t stack_address(int offset) {
    return static_cast<uint8_t>(stack_bottom + ((offset % stack_size) + stack_size) % stack_size);
}

void note_read(RunChecks& checks, uint16_t address, uint16_t pc) {
    if (checks.settled[address]) return;
    checks.settled[address] = true;
    checks.reads_found.push_back({address, pc});
}

// The value a write to `address` gave: a port's latch, a timer register's
// write (which reaches the timer after the instruction), the byte; where
// the chip keeps nothing (an unused register address, the EPROM), the
// register a store wrote, so that a program may give its exit code there.
uint8_t value_written(const Cpu& cpu, const StepAccess& step, uint16_t address) {
    if (address <= port_c_data) return cpu_port_latch(cpu, static_cast<uint8_t>(address));
    if (address == timer_data || address == timer_control) return cpu.timer_write.value;
    const bool kept = in_ram(address) || address == port_a_direction ||
                      address == port_b_direction || address == port_c_direction ||
                      address == programming_control;
    if (!kept) {
        const Mnemonic mnemonic = decode_table[step.opcode].mnemonic;
        if (mnemonic == Mnemonic::STA) return cpu.a;
        if (mnemonic == Mnemonic::STX) return cpu.x;
    }
    return cpu_read(cpu, address);
}

const char* const port_names[] = {"PA", "PB", "PC"};

}  // namespace

void checks_start(RunChecks& checks, const bool* loaded) {
    for (uint32_t address = 0; address < address_space_size; ++address) {
        const bool written = !in_ram(static_cast<uint16_t>(address)) || loaded[address];
        checks.written[address] = written;
        // Without the read check, every read counts as settled.
        checks.settled[address] = written || !checks.reads;
    }
}

bool checks_after_rest(RunChecks& checks, const Cpu& cpu, const StepAccess& step, bool executed) {
    const OpcodeAccess& access = opcode_accesses[step.opcode];
    bool hit = false;
    auto wrote = [&](uint16_t address) {
        checks.written[address] = true;
        checks.settled[address] = true;
        if (static_cast<int32_t>(address) == checks.exit_address && !hit) {
            hit = true;
            checks.exited = true;
            checks.exit_pc = step.pc;
            checks.exit_value = value_written(cpu, step, address);
            return;
        }
        if (static_cast<int32_t>(address) != checks.write_address || hit) return;
        const uint8_t value = value_written(cpu, step, address);
        if (checks.write_value >= 0 && value != checks.write_value) return;
        hit = true;
        checks.writer_pc = step.pc;
        checks.written_value = value;
    };
    const uint8_t pushes = executed ? access.pushes : interrupt_pushes;
    if (executed) {
        if (access.reads) note_read(checks, step.address, step.pc);
        if (access.writes) wrote(step.address);
        for (uint8_t k = 1; k <= access.pulls; ++k) {
            note_read(checks, stack_address(step.sp - stack_bottom + k), step.pc);
        }
    }
    for (uint8_t k = 0; k < pushes; ++k) wrote(stack_address(step.sp - stack_bottom - k));
    if (pushes > 0 && step.sp - stack_bottom < pushes && checks.stack) {
        if (checks.stack_wraps++ == 0) checks.first_wrap_pc = step.pc;
    }
    return hit;
}

void checks_stimulus_events(RunChecks& checks, const Cpu& cpu, const Stimulus& stimulus,
                            size_t first, size_t last) {
    if (!checks.pins) return;
    for (size_t index = first; index < last; ++index) {
        const StimulusEvent& event = stimulus.events[index];
        uint8_t bits = 0;
        if (event.target == StimulusTarget::pin) bits = static_cast<uint8_t>(1u << event.bit);
        if (event.target == StimulusTarget::port) bits = port_pin_mask[event.port];
        if (bits == 0 || event.port >= port_count) continue;
        const uint8_t direction = cpu_port_direction(cpu, event.port);
        for (uint8_t bit = 0; bit < 8; ++bit) {
            const auto mask = static_cast<uint8_t>(1u << bit);
            if (!(bits & mask)) continue;
            // The pin's previous event was never read: it stayed an output.
            if (checks.pending_output[event.port] & mask) {
                checks.pins_found.push_back(
                    {checks.pending_line[event.port][bit], event.port, bit});
            }
            if (direction & mask) {
                checks.pending_output[event.port] |= mask;
                checks.any_pending_output = true;
                checks.pending_line[event.port][bit] = event.line;
            } else {
                checks.pending_output[event.port] &= static_cast<uint8_t>(~mask);
            }
        }
    }
}

std::vector<std::string> checks_warnings(RunChecks& checks, const std::string& stimulus_file,
                                         const RunNames& names) {
    std::vector<std::string> warnings;
    for (uint8_t port = 0; port < port_count; ++port) {
        for (uint8_t bit = 0; bit < 8; ++bit) {
            if (checks.pending_output[port] & (1u << bit)) {
                checks.pins_found.push_back({checks.pending_line[port][bit], port, bit});
            }
        }
        checks.pending_output[port] = 0;
    }
    // One warning a stimulus line, in the order of the lines.
    std::vector<uint32_t> lines;
    for (const PinFinding& found : checks.pins_found) {
        bool seen = false;
        for (const uint32_t line : lines) seen = seen || line == found.line;
        if (seen) continue;
        lines.push_back(found.line);
        if (lines.size() > findings_listed) continue;
        warnings.push_back(stimulus_file + ":" + std::to_string(found.line) + ": the event on " +
                           port_names[found.port] + std::to_string(found.bit) +
                           " comes while the pin is an output, and it stays one: the program "
                           "never reads that level");
    }
    if (lines.size() > findings_listed) {
        warnings.push_back(std::to_string(lines.size() - findings_listed) +
                           " more stimulus lines drive pins that stay outputs");
    }
    if (checks.stack_wraps > 0) {
        warnings.push_back("the stack pointer wrapped past 060 to 07F, first at the push of " +
                           address_with_name(names, checks.first_wrap_pc) +
                           (checks.stack_wraps > 1
                                ? " (" + std::to_string(checks.stack_wraps) + " times)"
                                : std::string()) +
                           ": the stack overflowed");
    }
    for (size_t k = 0; k < checks.reads_found.size(); ++k) {
        if (k == findings_listed) {
            warnings.push_back(std::to_string(checks.reads_found.size() - findings_listed) +
                               " more RAM bytes read before anything wrote them");
            break;
        }
        const ReadFinding& found = checks.reads_found[k];
        warnings.push_back("read of RAM " + address_with_name(names, found.address) + " at " +
                           address_with_name(names, found.pc) +
                           " before anything wrote it (--ram-fill shows what it starts as)");
    }
    return warnings;
}

}  // namespace sim
