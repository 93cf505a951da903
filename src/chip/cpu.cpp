// The simulated MC6805 CPU at work: one step (interrupt entry, fetch,
// decoding by decode_table, operand address, execution with the H I N Z C
// effects of each instruction) and the run loop over it, kept in one file
// so that the step is inlined into the loop.
#include "chip/cpu.h"

#include <algorithm>
#include <array>
#include <utility>

#include "chip/chip.h"
#include "chip/cpu_step.h"
#include "chip/cpu_timer.h"
#include "chip/decode_table.h"

namespace sim {

namespace {

constexpr uint8_t interrupt_cycles = 11;

uint8_t fetch(Cpu& cpu) {
    const uint8_t value = cpu.memory[cpu.pc];
    cpu.pc = (cpu.pc + 1) & address_mask;
    return value;
}

uint16_t fetch_word(Cpu& cpu) {
    const uint8_t high = fetch(cpu);
    return static_cast<uint16_t>(high << 8 | fetch(cpu));
}

// The stack is the 32 bytes 0x60-0x7F: a push below 0x60 wraps to 0x7F.
void push(Cpu& cpu, uint8_t value) {
    cpu.memory[cpu.sp] = value;
    cpu.sp = static_cast<uint8_t>(stack_bottom | ((cpu.sp - 1) & 0x1F));
}

uint8_t pull(Cpu& cpu) {
    cpu.sp = static_cast<uint8_t>(stack_bottom | ((cpu.sp + 1) & 0x1F));
    return cpu.memory[cpu.sp];
}

void push_return_address(Cpu& cpu) {
    push(cpu, static_cast<uint8_t>(cpu.pc));
    push(cpu, static_cast<uint8_t>(cpu.pc >> 8));
}

void pull_return_address(Cpu& cpu) {
    const uint8_t high = pull(cpu);
    cpu.pc = static_cast<uint16_t>((high << 8 | pull(cpu)) & address_mask);
}

uint16_t vector_at(const Cpu& cpu, uint16_t vector) {
    return static_cast<uint16_t>((cpu.memory[vector] << 8 | cpu.memory[vector + 1]) & address_mask);
}

// Interrupts and SWI push PCL, PCH, X, A, CC, set I and take the vector.
void enter_interrupt(Cpu& cpu, uint16_t vector) {
    push_return_address(cpu);
    push(cpu, cpu.x);
    push(cpu, cpu.a);
    push(cpu, cpu.cc);
    cpu.cc |= cc_interrupt_mask;
    cpu.pc = vector_at(cpu, vector);
}

void set_flags(Cpu& cpu, uint8_t affected, uint8_t values) {
    cpu.cc = static_cast<uint8_t>((cpu.cc & ~affected) | (values & affected));
}

uint8_t nz_of(uint8_t value) {
    return static_cast<uint8_t>((value & 0x80 ? cc_negative : 0) | (value == 0 ? cc_zero : 0));
}

constexpr uint8_t nz = cc_negative | cc_zero;
constexpr uint8_t nzc = cc_negative | cc_zero | cc_carry;
constexpr uint8_t hnzc = cc_half_carry | nzc;

uint8_t carry_in(const Cpu& cpu) {
    return cpu.cc & cc_carry;
}

// Returns a value after setting N and Z from it (loads, stores, tests).
uint8_t with_nz(Cpu& cpu, uint8_t value) {
    set_flags(cpu, nz, nz_of(value));
    return value;
}

uint8_t add(Cpu& cpu, uint8_t left, uint8_t right, uint8_t carry) {
    const unsigned sum = left + right + carry;
    const auto result = static_cast<uint8_t>(sum);
    const uint8_t half = ((left ^ right ^ sum) & 0x10) ? cc_half_carry : 0;
    set_flags(cpu, hnzc, static_cast<uint8_t>(half | nz_of(result) | (sum > 0xFF ? cc_carry : 0)));
    return result;
}

// SUB, SBC, CMP, CPX: C is the borrow.
uint8_t subtract(Cpu& cpu, uint8_t left, uint8_t right, uint8_t borrow) {
    const unsigned subtrahend = right + borrow;
    const auto result = static_cast<uint8_t>(left - subtrahend);
    set_flags(cpu, nzc, static_cast<uint8_t>(nz_of(result) | (left < subtrahend ? cc_carry : 0)));
    return result;
}

uint8_t with_nzc(Cpu& cpu, uint8_t result, bool carry) {
    set_flags(cpu, nzc, static_cast<uint8_t>(nz_of(result) | (carry ? cc_carry : 0)));
    return result;
}

uint8_t increment(Cpu& cpu, uint8_t value) {
    return with_nz(cpu, static_cast<uint8_t>(value + 1));
}
uint8_t decrement(Cpu& cpu, uint8_t value) {
    return with_nz(cpu, static_cast<uint8_t>(value - 1));
}
uint8_t clear(Cpu& cpu, uint8_t) {
    return with_nz(cpu, 0);
}
uint8_t complement(Cpu& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(~value), true);
}
uint8_t negate(Cpu& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(-value), value != 0);
}
uint8_t rotate_left(Cpu& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(value << 1 | carry_in(cpu)), value & 0x80);
}
uint8_t rotate_right(Cpu& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(value >> 1 | carry_in(cpu) << 7), value & 0x01);
}
uint8_t shift_left(Cpu& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(value << 1), value & 0x80);
}
uint8_t shift_right(Cpu& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(value >> 1), value & 0x01);
}
uint8_t shift_right_arithmetic(Cpu& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(value >> 1 | (value & 0x80)), value & 0x01);
}
uint8_t test(Cpu& cpu, uint8_t value) {
    return with_nz(cpu, value);
}

// RAM stores stay here; registers and the read-only EPROM go through the
// memory map.
void store(Cpu& cpu, uint16_t address, uint8_t value) {
    if (static_cast<uint16_t>(address - ram_start) <= ram_end - ram_start) {
        cpu.memory[address] = value;
    } else {
        cpu_store_by_program(cpu, address, value);
    }
}

using Modifier = uint8_t (*)(Cpu&, uint8_t);

void modify_memory(Cpu& cpu, uint16_t address, Modifier modifier) {
    store(cpu, address, modifier(cpu, cpu.memory[address]));
}

bool flag(const Cpu& cpu, uint8_t mask) {
    return cpu.cc & mask;
}

bool branch_taken(const Cpu& cpu, Mnemonic mnemonic) {
    switch (mnemonic) {
        case Mnemonic::BRA:
            return true;
        case Mnemonic::BRN:
            return false;
        case Mnemonic::BHI:
            return !flag(cpu, cc_carry | cc_zero);
        case Mnemonic::BLS:
            return flag(cpu, cc_carry | cc_zero);
        case Mnemonic::BCC:
            return !flag(cpu, cc_carry);
        case Mnemonic::BCS:
            return flag(cpu, cc_carry);
        case Mnemonic::BNE:
            return !flag(cpu, cc_zero);
        case Mnemonic::BEQ:
            return flag(cpu, cc_zero);
        case Mnemonic::BHCC:
            return !flag(cpu, cc_half_carry);
        case Mnemonic::BHCS:
            return flag(cpu, cc_half_carry);
        case Mnemonic::BPL:
            return !flag(cpu, cc_negative);
        case Mnemonic::BMI:
            return flag(cpu, cc_negative);
        case Mnemonic::BMC:
            return !flag(cpu, cc_interrupt_mask);
        case Mnemonic::BMS:
            return flag(cpu, cc_interrupt_mask);
        case Mnemonic::BIL:
            return !cpu.irq_pin_high;
        case Mnemonic::BIH:
            return cpu.irq_pin_high;
        default:
            return false;
    }
}

uint16_t branch_target(const Cpu& cpu, uint8_t displacement) {
    return static_cast<uint16_t>((cpu.pc + static_cast<int8_t>(displacement)) & address_mask);
}

// Fetches the operand bytes of the mode and returns the operand's address
// (relative: the displacement; bit forms: the direct address).
[[gnu::always_inline]] inline uint16_t operand_address(Cpu& cpu, AddressingMode mode) {
    switch (mode) {
        case AddressingMode::immediate: {
            const uint16_t address = cpu.pc;
            cpu.pc = (cpu.pc + 1) & address_mask;
            return address;
        }
        case AddressingMode::direct:
        case AddressingMode::relative:
        case AddressingMode::bit_test_branch:
        case AddressingMode::bit_set_clear:
            return fetch(cpu);
        case AddressingMode::extended:
            return fetch_word(cpu) & address_mask;
        case AddressingMode::indexed16:
            return (fetch_word(cpu) + cpu.x) & address_mask;
        case AddressingMode::indexed8:
            return static_cast<uint16_t>(fetch(cpu) + cpu.x);
        case AddressingMode::indexed0:
            return cpu.x;
        default:
            return 0;
    }
}

void execute_bit_form(Cpu& cpu, const Decoded& decoded, uint16_t address) {
    const auto mask = static_cast<uint8_t>(1u << decoded.bit);
    const uint8_t value = cpu.memory[address];
    switch (decoded.mnemonic) {
        case Mnemonic::BSET:
            store(cpu, address, value | mask);
            return;
        case Mnemonic::BCLR:
            store(cpu, address, value & ~mask);
            return;
        default:
            break;
    }
    const uint8_t displacement = fetch(cpu);
    const bool set = value & mask;
    set_flags(cpu, cc_carry, set ? cc_carry : 0);
    if (set == (decoded.mnemonic == Mnemonic::BRSET)) cpu.pc = branch_target(cpu, displacement);
}

[[gnu::always_inline]] inline void execute(Cpu& cpu, const Decoded& decoded, uint16_t address) {
    const uint8_t& m = cpu.memory[address];
    switch (decoded.mnemonic) {
        case Mnemonic::BRSET:
        case Mnemonic::BRCLR:
        case Mnemonic::BSET:
        case Mnemonic::BCLR:
            execute_bit_form(cpu, decoded, address);
            return;
        case Mnemonic::BSR:
            push_return_address(cpu);
            cpu.pc = branch_target(cpu, static_cast<uint8_t>(address));
            return;
        case Mnemonic::TAX:
            cpu.x = cpu.a;
            return;
        case Mnemonic::TXA:
            cpu.a = cpu.x;
            return;
        case Mnemonic::SEC:
            cpu.cc |= cc_carry;
            return;
        case Mnemonic::CLC:
            cpu.cc &= static_cast<uint8_t>(~cc_carry);
            return;
        case Mnemonic::SEI:
            cpu.cc |= cc_interrupt_mask;
            return;
        case Mnemonic::CLI:
            cpu.cc &= static_cast<uint8_t>(~cc_interrupt_mask);
            return;
        case Mnemonic::SWI:
            enter_interrupt(cpu, swi_vector);
            return;
        case Mnemonic::RTS:
            pull_return_address(cpu);
            return;
        case Mnemonic::RTI:
            cpu.cc = pull(cpu) | cc_always_set;
            cpu.a = pull(cpu);
            cpu.x = pull(cpu);
            pull_return_address(cpu);
            return;
        case Mnemonic::RSP:
            cpu.sp = stack_top;
            return;
        case Mnemonic::NOP:
            return;
        case Mnemonic::LDA:
            cpu.a = with_nz(cpu, m);
            return;
        case Mnemonic::LDX:
            cpu.x = with_nz(cpu, m);
            return;
        case Mnemonic::STA:
            store(cpu, address, with_nz(cpu, cpu.a));
            return;
        case Mnemonic::STX:
            store(cpu, address, with_nz(cpu, cpu.x));
            return;
        case Mnemonic::ADD:
            cpu.a = add(cpu, cpu.a, m, 0);
            return;
        case Mnemonic::ADC:
            cpu.a = add(cpu, cpu.a, m, carry_in(cpu));
            return;
        case Mnemonic::SUB:
            cpu.a = subtract(cpu, cpu.a, m, 0);
            return;
        case Mnemonic::SBC:
            cpu.a = subtract(cpu, cpu.a, m, carry_in(cpu));
            return;
        case Mnemonic::AND:
            cpu.a = with_nz(cpu, cpu.a & m);
            return;
        case Mnemonic::ORA:
            cpu.a = with_nz(cpu, cpu.a | m);
            return;
        case Mnemonic::EOR:
            cpu.a = with_nz(cpu, cpu.a ^ m);
            return;
        case Mnemonic::CMP:
            subtract(cpu, cpu.a, m, 0);
            return;
        case Mnemonic::CPX:
            subtract(cpu, cpu.x, m, 0);
            return;
        case Mnemonic::BIT:
            with_nz(cpu, cpu.a & m);
            return;
        case Mnemonic::JMP:
            cpu.pc = address & address_mask;
            return;
        case Mnemonic::JSR:
            push_return_address(cpu);
            cpu.pc = address & address_mask;
            return;
        case Mnemonic::INCA:
            cpu.a = increment(cpu, cpu.a);
            return;
        case Mnemonic::INCX:
            cpu.x = increment(cpu, cpu.x);
            return;
        case Mnemonic::INC:
            modify_memory(cpu, address, increment);
            return;
        case Mnemonic::DECA:
            cpu.a = decrement(cpu, cpu.a);
            return;
        case Mnemonic::DECX:
            cpu.x = decrement(cpu, cpu.x);
            return;
        case Mnemonic::DEC:
            modify_memory(cpu, address, decrement);
            return;
        case Mnemonic::CLRA:
            cpu.a = clear(cpu, cpu.a);
            return;
        case Mnemonic::CLRX:
            cpu.x = clear(cpu, cpu.x);
            return;
        case Mnemonic::CLR:
            modify_memory(cpu, address, clear);
            return;
        case Mnemonic::COMA:
            cpu.a = complement(cpu, cpu.a);
            return;
        case Mnemonic::COMX:
            cpu.x = complement(cpu, cpu.x);
            return;
        case Mnemonic::COM:
            modify_memory(cpu, address, complement);
            return;
        case Mnemonic::NEGA:
            cpu.a = negate(cpu, cpu.a);
            return;
        case Mnemonic::NEGX:
            cpu.x = negate(cpu, cpu.x);
            return;
        case Mnemonic::NEG:
            modify_memory(cpu, address, negate);
            return;
        case Mnemonic::ROLA:
            cpu.a = rotate_left(cpu, cpu.a);
            return;
        case Mnemonic::ROLX:
            cpu.x = rotate_left(cpu, cpu.x);
            return;
        case Mnemonic::ROL:
            modify_memory(cpu, address, rotate_left);
            return;
        case Mnemonic::RORA:
            cpu.a = rotate_right(cpu, cpu.a);
            return;
        case Mnemonic::RORX:
            cpu.x = rotate_right(cpu, cpu.x);
            return;
        case Mnemonic::ROR:
            modify_memory(cpu, address, rotate_right);
            return;
        case Mnemonic::LSLA:
            cpu.a = shift_left(cpu, cpu.a);
            return;
        case Mnemonic::LSLX:
            cpu.x = shift_left(cpu, cpu.x);
            return;
        case Mnemonic::LSL:
            modify_memory(cpu, address, shift_left);
            return;
        case Mnemonic::LSRA:
            cpu.a = shift_right(cpu, cpu.a);
            return;
        case Mnemonic::LSRX:
            cpu.x = shift_right(cpu, cpu.x);
            return;
        case Mnemonic::LSR:
            modify_memory(cpu, address, shift_right);
            return;
        case Mnemonic::ASRA:
            cpu.a = shift_right_arithmetic(cpu, cpu.a);
            return;
        case Mnemonic::ASRX:
            cpu.x = shift_right_arithmetic(cpu, cpu.x);
            return;
        case Mnemonic::ASR:
            modify_memory(cpu, address, shift_right_arithmetic);
            return;
        case Mnemonic::TSTA:
            test(cpu, cpu.a);
            return;
        case Mnemonic::TSTX:
            test(cpu, cpu.x);
            return;
        case Mnemonic::TST:
            test(cpu, m);
            return;
        default:  // the conditional branches
            if (branch_taken(cpu, decoded.mnemonic)) {
                cpu.pc = branch_target(cpu, static_cast<uint8_t>(address));
            }
            return;
    }
}

// One opcode, with its decode_table entry known at compile time, so that
// the mode and instruction switches fold away: the step then costs a single
// indirect call instead of two dispatches.
// Each handler starts a cache line of its own, so that the speed of a run
// does not hang on where the linker happens to place them.
// An instruction that can go back to itself and, doing so, leaves
// everything it reads as it was: BRA, JMP, and the bit tests (BRSET,
// BRCLR) of a byte other than the timer's, which counts on by itself.
constexpr bool can_loop_on_itself(const Decoded& decoded) {
    return decoded.mnemonic == Mnemonic::BRA || decoded.mnemonic == Mnemonic::JMP ||
           decoded.mode == AddressingMode::bit_test_branch;
}

// The plain run's handlers (in_plain_run) also say when an instruction went
// back to itself (StepOutcome::looped).
template <uint8_t opcode, bool in_plain_run>
[[gnu::aligned(64)]] StepOutcome execute_opcode(Cpu& cpu) {
    constexpr Decoded decoded = decode_table[opcode];
    if constexpr (decoded.mode == AddressingMode::none) {
        return StepOutcome::illegal_opcode;
    } else {
        [[maybe_unused]] const uint16_t start = cpu.pc;
        cpu.pc = (cpu.pc + 1) & address_mask;
        const uint16_t address = operand_address(cpu, decoded.mode);
        // An operand in TDR or TCR: the timer as it stands before this
        // instruction. (A relative operand is a displacement, not an address.)
        if constexpr (decoded.mode != AddressingMode::inherent &&
                      decoded.mode != AddressingMode::relative) {
            if ((address | 1) == timer_control) cpu_timer_catch_up(cpu);
        }
        execute(cpu, decoded, address);
        cpu.cycles += decoded.cycles;
        ++cpu.steps;
        cpu_timer_check(cpu);
        if constexpr (in_plain_run && can_loop_on_itself(decoded)) {
            if (cpu.pc == start && (address | 1) != timer_control) return StepOutcome::looped;
        }
        return StepOutcome::executed;
    }
}

template <bool in_plain_run, size_t... opcodes>
constexpr std::array<OpcodeHandler, 256> make_opcode_handlers(std::index_sequence<opcodes...>) {
    return {&execute_opcode<static_cast<uint8_t>(opcodes), in_plain_run>...};
}

constexpr std::array<OpcodeHandler, 256> plain_run_handlers =
    make_opcode_handlers<true>(std::make_index_sequence<256>{});

}  // namespace

constexpr std::array<OpcodeHandler, 256> cpu_opcode_handlers =
    make_opcode_handlers<false>(std::make_index_sequence<256>{});

namespace {

[[gnu::always_inline]] inline StepOutcome enter_pending_interrupt(Cpu& cpu) {
    // The external interrupt comes before the timer; its latch is cleared
    // when it is served, TIR only by the program.
    const bool external = cpu.irq_latched;
    cpu.irq_latched = false;
    enter_interrupt(cpu, external ? external_interrupt_vector : timer_vector);
    cpu.cycles += interrupt_cycles;
    cpu_timer_check(cpu);
    return StepOutcome::interrupt_entered;
}

// The step itself; inlined into the run loop, which is where the time goes.
// cpu_step_inline (chip/cpu_step.h) is the same step for the loops outside
// this file.
template <bool in_plain_run = false>
[[gnu::always_inline]] inline StepOutcome step(Cpu& cpu) {
    if (!(cpu.cc & cc_interrupt_mask) && cpu_interrupt_pending(cpu)) {
        return enter_pending_interrupt(cpu);
    }
    // A program that runs into the registers fetches TDR or TCR as code.
    if (__builtin_expect(cpu.pc <= timer_control, 0)) cpu_timer_catch_up(cpu);
    const auto& handlers = in_plain_run ? plain_run_handlers : cpu_opcode_handlers;
    return handlers[cpu.memory[cpu.pc]](cpu);
}

// Returns the index of the breakpoint at the address, or -1.
int breakpoint_at(const RunLimits& limits, uint16_t address) {
    for (int i = 0; i < limits.breakpoint_count; ++i) {
        if (limits.breakpoints[i] == address) return i;
    }
    return -1;
}

}  // namespace

StepOutcome cpu_step(Cpu& cpu) {
    const StepOutcome outcome = step(cpu);
    cpu_timer_catch_up(cpu);
    return outcome;
}

StepOutcome cpu_enter_pending_interrupt(Cpu& cpu) {
    return enter_pending_interrupt(cpu);
}

namespace {

// The most cycles one step takes: the longest instruction or an interrupt
// entry.
constexpr uint64_t longest_step_cycles() {
    uint64_t longest = interrupt_cycles;
    for (const Decoded& entry : decode_table)
        longest = entry.cycles > longest ? entry.cycles : longest;
    return longest;
}
constexpr uint64_t max_step_cycles = longest_step_cycles();

// Turns of `cycles` each from `done` until `limit` is reached (at least
// one when it is not reached yet).
uint64_t turns_until(uint64_t done, uint64_t limit, uint64_t cycles) {
    if (done >= limit) return 0;
    const uint64_t left = limit - done;
    return left / cycles + (left % cycles != 0);
}

// The instruction at PC has just gone back to itself: it will go on doing
// so, each turn the same, until a limit or an interrupt (a timer request
// that can be taken; an external one would have been taken already). Those
// turns are counted at once; the timer then catches up as it would have.
void count_turns_at_once(Cpu& cpu, const RunLimits& limits) {
    const uint64_t cycles = decode_table[cpu.memory[cpu.pc]].cycles;
    uint64_t turns = turns_until(cpu.cycles, limits.cycle_limit, cycles);
    if (limits.step_limit - cpu.steps < turns) turns = limits.step_limit - cpu.steps;
    const bool timer_can_interrupt =
        !(cpu.cc & cc_interrupt_mask) && !(cpu.memory[timer_control] & tcr_mask);
    if (timer_can_interrupt && cpu.timer_due != UINT64_MAX) {
        turns = std::min(turns, turns_until(cpu.cycles, cpu.timer_due, cycles));
    }
    cpu.cycles += turns * cycles;
    cpu.steps += turns;
    cpu_timer_check(cpu);
}

// The plain run once no breakpoint is being passed. The limits are looked at
// once for a stretch of steps that cannot reach either of them (each step
// takes at most max_step_cycles), so that a step costs the step and, with
// breakpoints set, their check.
template <bool with_breakpoints>
[[gnu::noinline, gnu::aligned(64)]] RunResult run_stretches(Cpu& cpu, const RunLimits& limits) {
    for (;;) {
        if (cpu.steps >= limits.step_limit) return {RunStop::step_limit, 0};
        if (cpu.cycles >= limits.cycle_limit) return {RunStop::cycle_limit, 0};
        uint64_t stretch = (limits.cycle_limit - cpu.cycles) / max_step_cycles;
        if (stretch > limits.step_limit - cpu.steps) stretch = limits.step_limit - cpu.steps;
        if (stretch == 0) stretch = 1;  // both limits lie beyond the next step
        for (; stretch > 0; --stretch) {
            if constexpr (with_breakpoints) {
                const int index = breakpoint_at(limits, cpu.pc);
                if (index >= 0) return {RunStop::breakpoint, static_cast<uint8_t>(index)};
            }
            const StepOutcome outcome = step<true>(cpu);
            if (outcome == StepOutcome::executed) continue;
            if (outcome == StepOutcome::illegal_opcode) return {RunStop::illegal_opcode, 0};
            if (outcome == StepOutcome::looped) {
                // At a breakpoint the next turn stops the run instead.
                if (with_breakpoints && breakpoint_at(limits, cpu.pc) >= 0) continue;
                count_turns_at_once(cpu, limits);
                break;  // the limits again
            }
        }
    }
}

// The run without a stimulus: first, step by step, past the breakpoint it
// may start on (until an instruction has run), then in stretches.
RunResult run_plain(Cpu& cpu, const RunLimits& limits) {
    for (bool passing = limits.pass_address >= 0; passing;) {
        if (cpu.steps >= limits.step_limit) return {RunStop::step_limit, 0};
        if (cpu.cycles >= limits.cycle_limit) return {RunStop::cycle_limit, 0};
        if (limits.breakpoint_count > 0 && cpu.pc != limits.pass_address) {
            const int index = breakpoint_at(limits, cpu.pc);
            if (index >= 0) return {RunStop::breakpoint, static_cast<uint8_t>(index)};
        }
        const StepOutcome outcome = step(cpu);
        if (outcome == StepOutcome::illegal_opcode) return {RunStop::illegal_opcode, 0};
        if (outcome == StepOutcome::executed) passing = false;
    }
    return limits.breakpoint_count > 0 ? run_stretches<true>(cpu, limits)
                                       : run_stretches<false>(cpu, limits);
}

}  // namespace

RunResult cpu_run(Cpu& cpu, const RunLimits& limits) {
    const RunResult result = run_plain(cpu, limits);
    cpu_timer_catch_up(cpu);
    return result;
}

}  // namespace sim
