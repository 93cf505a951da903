// The checks a run of `quillmor-unit run` makes as it goes, for the
// mistakes that pass silently otherwise, and the watchpoint of
// --until-write. Each instruction's memory access is worked out from its
// opcode, its operand bytes and X before it runs (instruction_access), so
// that the CPU's own step stays as fast as ever; the checks cost only in
// the watched loop (unit/run_stops.h), and --unchecked leaves them out.
//   - a read of a RAM byte that neither the image's load nor the program
//     has written since the start (once per address, with the reading PC);
//   - the stack pointer wrapping past the bottom of the stack (060 to 07F),
//     with the PC of the push;
//   - a stimulus event on a pin that is an output when it comes and stays
//     an output until the pin's next event or the end of the run, so that
//     its level is never read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chip/chip.h"
#include "chip/decode_table.h"
#include "chip/stimulus.h"
#include "firmware_test/run_names.h"

namespace sim {

// What an opcode does with memory besides its operand fetch.
struct OpcodeAccess {
    bool reads;      // reads its memory operand
    bool writes;     // writes its memory operand
    uint8_t pushes;  // bytes it pushes on the stack
    uint8_t pulls;   // bytes it pulls from it
    bool stack;      // pushes or pulls
    bool plain;      // none of the above: nothing to check after it
    AddressingMode mode;
};

constexpr OpcodeAccess access_of(const Decoded& decoded) {
    OpcodeAccess access{false, false, 0, 0, false, false, decoded.mode};
    const bool memory_operand =
        decoded.mode == AddressingMode::direct || decoded.mode == AddressingMode::extended ||
        decoded.mode == AddressingMode::indexed16 || decoded.mode == AddressingMode::indexed8 ||
        decoded.mode == AddressingMode::indexed0 || decoded.mode == AddressingMode::bit_set_clear ||
        decoded.mode == AddressingMode::bit_test_branch;
    switch (decoded.mnemonic) {
        case Mnemonic::LDA:
        case Mnemonic::LDX:
        case Mnemonic::ADD:
        case Mnemonic::ADC:
        case Mnemonic::SUB:
        case Mnemonic::SBC:
        case Mnemonic::AND:
        case Mnemonic::ORA:
        case Mnemonic::EOR:
        case Mnemonic::CMP:
        case Mnemonic::CPX:
        case Mnemonic::BIT:
        case Mnemonic::TST:
        case Mnemonic::BRSET:
        case Mnemonic::BRCLR:
            access.reads = memory_operand;
            break;
        case Mnemonic::STA:
        case Mnemonic::STX:
        case Mnemonic::CLR:
            access.writes = memory_operand;
            break;
        case Mnemonic::INC:
        case Mnemonic::DEC:
        case Mnemonic::COM:
        case Mnemonic::NEG:
        case Mnemonic::ROL:
        case Mnemonic::ROR:
        case Mnemonic::LSL:
        case Mnemonic::LSR:
        case Mnemonic::ASR:
        case Mnemonic::BSET:
        case Mnemonic::BCLR:
            access.reads = memory_operand;
            access.writes = memory_operand;
            break;
        case Mnemonic::JSR:
        case Mnemonic::BSR:
            access.pushes = 2;
            break;
        case Mnemonic::SWI:
            access.pushes = 5;
            break;
        case Mnemonic::RTS:
            access.pulls = 2;
            break;
        case Mnemonic::RTI:
            access.pulls = 5;
            break;
        default:
            break;
    }
    access.stack = access.pushes > 0 || access.pulls > 0;
    access.plain = !access.reads && !access.writes && !access.stack;
    return access;
}

constexpr std::array<OpcodeAccess, 256> make_opcode_accesses() {
    std::array<OpcodeAccess, 256> table{};
    for (size_t opcode = 0; opcode < 256; ++opcode) table[opcode] = access_of(decode_table[opcode]);
    return table;
}
inline constexpr std::array<OpcodeAccess, 256> opcode_accesses = make_opcode_accesses();

// The address of the memory operand of the instruction at PC, before it
// runs (only meaningful where the opcode reads or writes one).
inline uint16_t operand_address_before(const Cpu& cpu, AddressingMode mode) {
    const uint16_t pc = cpu.pc;
    const uint8_t first = cpu.memory[(pc + 1) & address_mask];
    const uint8_t second = cpu.memory[(pc + 2) & address_mask];
    switch (mode) {
        case AddressingMode::extended:
            return static_cast<uint16_t>((first << 8 | second) & address_mask);
        case AddressingMode::indexed16:
            return static_cast<uint16_t>(((first << 8 | second) + cpu.x) & address_mask);
        case AddressingMode::indexed8:
            return static_cast<uint16_t>(first + cpu.x);
        case AddressingMode::indexed0:
            return cpu.x;
        default:  // direct and the bit forms
            return first;
    }
}

struct ReadFinding {
    uint16_t address;
    uint16_t pc;
};

struct PinFinding {
    uint32_t line;  // the stimulus line of the event
    uint8_t port;
    uint8_t bit;
};

struct RunChecks {
    // What is checked.
    bool reads = true;
    bool stack = true;
    bool pins = true;
    int32_t write_address = -1;  // --until-write: the byte watched, or -1
    int32_t write_value = -1;    // and the value it must get, or -1 for any
    int32_t exit_address = -1;   // --exit-code: the byte the program's verdict goes to, or -1

    // RAM bytes written since the start; the caller marks those the load
    // wrote, and every other address counts as written.
    bool written[address_space_size] = {};
    // Written, or read once unwritten and warned about: a read of the byte
    // needs no more thought.
    bool settled[address_space_size] = {};
    bool any_pending_output = false;
    std::vector<ReadFinding> reads_found;
    uint64_t stack_wraps = 0;
    uint16_t first_wrap_pc = 0;
    // Per port, the pins whose last event came while they were outputs and
    // which have not been inputs since, and the line of that event.
    uint8_t pending_output[3] = {};
    uint32_t pending_line[3][8] = {};
    std::vector<PinFinding> pins_found;
    // The write that ended the run (--until-write).
    uint16_t writer_pc = 0;
    uint8_t written_value = 0;
    // The write of the exit code that ended the run (--exit-code).
    bool exited = false;
    uint16_t exit_pc = 0;
    uint8_t exit_value = 0;
};

// Before a step at cpu.pc (interrupt entry or instruction): `access` and
// `address` are what it will do; returns them for checks_after.
struct StepAccess {
    uint16_t pc;
    uint16_t address;
    uint8_t opcode;
    uint8_t sp;
};

[[gnu::always_inline]] inline StepAccess checks_before(const Cpu& cpu) {
    const uint8_t opcode = cpu.memory[cpu.pc];
    const OpcodeAccess& access = opcode_accesses[opcode];
    const uint16_t address =
        (access.reads || access.writes) ? operand_address_before(cpu, access.mode) : uint16_t{0};
    return {cpu.pc, address, opcode, cpu.sp};
}

// The rare cases of checks_after: a finding, the watched byte, the stack.
bool checks_after_rest(RunChecks& checks, const Cpu& cpu, const StepAccess& step, bool executed);

// After the step: records its reads and writes; returns true when the
// watched byte was written (the run stops with RunEnd::write).
[[gnu::always_inline]] inline bool checks_after(RunChecks& checks, const Cpu& cpu,
                                                const StepAccess& step, bool executed) {
    const OpcodeAccess& access = opcode_accesses[step.opcode];
    if (access.plain && executed) return false;
    if (executed && !access.stack) {
        const uint16_t address = step.address;
        if (access.reads && !checks.settled[address]) {
            return checks_after_rest(checks, cpu, step, executed);
        }
        if (access.writes) {
            if (static_cast<int32_t>(address) == checks.write_address ||
                static_cast<int32_t>(address) == checks.exit_address) {
                return checks_after_rest(checks, cpu, step, executed);
            }
            checks.written[address] = true;
            checks.settled[address] = true;
        }
        return false;
    }
    return checks_after_rest(checks, cpu, step, executed);
}

// Before a stimulus's events [first, last) are applied at this boundary.
void checks_stimulus_events(RunChecks& checks, const Cpu& cpu, const Stimulus& stimulus,
                            size_t first, size_t last);

// After each step: pins that are inputs now read their last event.
inline void checks_pins(RunChecks& checks, const Cpu& cpu) {
    if (!checks.any_pending_output) return;
    for (uint8_t port = 0; port < 3; ++port) {
        checks.pending_output[port] &= cpu_port_direction(cpu, port);
    }
    checks.any_pending_output =
        (checks.pending_output[0] | checks.pending_output[1] | checks.pending_output[2]) != 0;
}

// Marks every address outside RAM, and the RAM bytes in `loaded`, written.
void checks_start(RunChecks& checks, const bool* loaded);

// The warnings of the checks once the run is over, each a line without the
// image's name in front, addresses with their names.
std::vector<std::string> checks_warnings(RunChecks& checks, const std::string& stimulus_file,
                                         const RunNames& names);

}  // namespace sim
