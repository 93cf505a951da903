// The simulated MC6805 CPU at work: one step (interrupt entry, fetch,
// decoding by decode_table, operand address, execution with the H I N Z C
// effects of each instruction) and the run loop over it, kept in one file
// so that the instructions are inlined into the loop.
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

// The registers and counts of a CPU in the plain run's own locals, so that
// the compiler keeps them in host registers from one instruction to the
// next (a byte stored into cpu.memory could otherwise be cpu.pc, and every
// step would wait on its reload). The instruction code below works on
// either this or the Cpu record itself; the Cpu record is brought up to
// date (write_back) wherever something outside can look: a store outside
// RAM, the timer, an interrupt entry, the end of a stretch.
struct Registers {
    uint8_t a;
    uint8_t x;
    uint8_t cc;
    uint8_t sp;
    uint16_t pc;
    uint64_t cycles;
    uint64_t steps;
    uint8_t* memory;
    const bool& irq_pin_high;
    Cpu& chip;
};

[[gnu::always_inline]] inline Registers registers_of(Cpu& cpu) {
    return {cpu.a,      cpu.x,     cpu.cc,     cpu.sp,           cpu.pc,
            cpu.cycles, cpu.steps, cpu.memory, cpu.irq_pin_high, cpu};
}

[[gnu::always_inline]] inline void write_back(const Registers& registers) {
    Cpu& cpu = registers.chip;
    cpu.a = registers.a;
    cpu.x = registers.x;
    cpu.cc = registers.cc;
    cpu.sp = registers.sp;
    cpu.pc = registers.pc;
    cpu.cycles = registers.cycles;
    cpu.steps = registers.steps;
}

[[gnu::always_inline]] inline void read_back(Registers& registers) {
    const Cpu& cpu = registers.chip;
    registers.a = cpu.a;
    registers.x = cpu.x;
    registers.cc = cpu.cc;
    registers.sp = cpu.sp;
    registers.pc = cpu.pc;
    registers.cycles = cpu.cycles;
    registers.steps = cpu.steps;
}

// What the memory map and the timer read of the CPU is its cycle count.
[[gnu::always_inline]] inline void cpu_store_by_program(Registers& registers, uint16_t address,
                                                        uint8_t value) {
    registers.chip.cycles = registers.cycles;
    cpu_store_by_program(registers.chip, address, value);
}

[[gnu::always_inline]] inline void cpu_timer_catch_up(Registers& registers) {
    registers.chip.cycles = registers.cycles;
    cpu_timer_catch_up(registers.chip);
}

[[gnu::always_inline]] inline void cpu_timer_check(Registers& registers) {
    if (registers.cycles >= registers.chip.timer_due) {
        registers.chip.cycles = registers.cycles;
        cpu_timer_update(registers.chip);
    }
}

template <class C>
uint8_t fetch(C& cpu) {
    const uint8_t value = cpu.memory[cpu.pc];
    cpu.pc = (cpu.pc + 1) & address_mask;
    return value;
}

template <class C>
uint16_t fetch_word(C& cpu) {
    const uint8_t high = fetch(cpu);
    return static_cast<uint16_t>(high << 8 | fetch(cpu));
}

// The stack is the 32 bytes 0x60-0x7F: a push below 0x60 wraps to 0x7F.
template <class C>
void push(C& cpu, uint8_t value) {
    cpu.memory[cpu.sp] = value;
    cpu.sp = static_cast<uint8_t>(stack_bottom | ((cpu.sp - 1) & 0x1F));
}

template <class C>
uint8_t pull(C& cpu) {
    cpu.sp = static_cast<uint8_t>(stack_bottom | ((cpu.sp + 1) & 0x1F));
    return cpu.memory[cpu.sp];
}

template <class C>
void push_return_address(C& cpu) {
    push(cpu, static_cast<uint8_t>(cpu.pc));
    push(cpu, static_cast<uint8_t>(cpu.pc >> 8));
}

template <class C>
void pull_return_address(C& cpu) {
    const uint8_t high = pull(cpu);
    cpu.pc = static_cast<uint16_t>((high << 8 | pull(cpu)) & address_mask);
}

template <class C>
uint16_t vector_at(const C& cpu, uint16_t vector) {
    return static_cast<uint16_t>((cpu.memory[vector] << 8 | cpu.memory[vector + 1]) & address_mask);
}

// Interrupts and SWI push PCL, PCH, X, A, CC, set I and take the vector.
template <class C>
void enter_interrupt(C& cpu, uint16_t vector) {
    push_return_address(cpu);
    push(cpu, cpu.x);
    push(cpu, cpu.a);
    push(cpu, cpu.cc);
    cpu.cc |= cc_interrupt_mask;
    cpu.pc = vector_at(cpu, vector);
}

template <class C>
void set_flags(C& cpu, uint8_t affected, uint8_t values) {
    cpu.cc = static_cast<uint8_t>((cpu.cc & ~affected) | (values & affected));
}

uint8_t nz_of(uint8_t value) {
    return static_cast<uint8_t>((value & 0x80 ? cc_negative : 0) | (value == 0 ? cc_zero : 0));
}

constexpr uint8_t nz = cc_negative | cc_zero;
constexpr uint8_t nzc = cc_negative | cc_zero | cc_carry;
constexpr uint8_t hnzc = cc_half_carry | nzc;

template <class C>
uint8_t carry_in(const C& cpu) {
    return cpu.cc & cc_carry;
}

// Returns a value after setting N and Z from it (loads, stores, tests).
template <class C>
uint8_t with_nz(C& cpu, uint8_t value) {
    set_flags(cpu, nz, nz_of(value));
    return value;
}

template <class C>
uint8_t add(C& cpu, uint8_t left, uint8_t right, uint8_t carry) {
    const unsigned sum = left + right + carry;
    const auto result = static_cast<uint8_t>(sum);
    const uint8_t half = ((left ^ right ^ sum) & 0x10) ? cc_half_carry : 0;
    set_flags(cpu, hnzc, static_cast<uint8_t>(half | nz_of(result) | (sum > 0xFF ? cc_carry : 0)));
    return result;
}

// SUB, SBC, CMP, CPX: C is the borrow.
template <class C>
uint8_t subtract(C& cpu, uint8_t left, uint8_t right, uint8_t borrow) {
    const unsigned subtrahend = right + borrow;
    const auto result = static_cast<uint8_t>(left - subtrahend);
    set_flags(cpu, nzc, static_cast<uint8_t>(nz_of(result) | (left < subtrahend ? cc_carry : 0)));
    return result;
}

template <class C>
uint8_t with_nzc(C& cpu, uint8_t result, bool carry) {
    set_flags(cpu, nzc, static_cast<uint8_t>(nz_of(result) | (carry ? cc_carry : 0)));
    return result;
}

template <class C>
uint8_t increment(C& cpu, uint8_t value) {
    return with_nz(cpu, static_cast<uint8_t>(value + 1));
}
template <class C>
uint8_t decrement(C& cpu, uint8_t value) {
    return with_nz(cpu, static_cast<uint8_t>(value - 1));
}
template <class C>
uint8_t clear(C& cpu, uint8_t) {
    return with_nz(cpu, 0);
}
template <class C>
uint8_t complement(C& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(~value), true);
}
template <class C>
uint8_t negate(C& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(-value), value != 0);
}
template <class C>
uint8_t rotate_left(C& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(value << 1 | carry_in(cpu)), value & 0x80);
}
template <class C>
uint8_t rotate_right(C& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(value >> 1 | carry_in(cpu) << 7), value & 0x01);
}
template <class C>
uint8_t shift_left(C& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(value << 1), value & 0x80);
}
template <class C>
uint8_t shift_right(C& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(value >> 1), value & 0x01);
}
template <class C>
uint8_t shift_right_arithmetic(C& cpu, uint8_t value) {
    return with_nzc(cpu, static_cast<uint8_t>(value >> 1 | (value & 0x80)), value & 0x01);
}
template <class C>
uint8_t test(C& cpu, uint8_t value) {
    return with_nz(cpu, value);
}

// RAM stores stay here; registers and the read-only EPROM go through the
// memory map.
template <class C>
void store(C& cpu, uint16_t address, uint8_t value) {
    if (static_cast<uint16_t>(address - ram_start) <= ram_end - ram_start) {
        cpu.memory[address] = value;
    } else {
        cpu_store_by_program(cpu, address, value);
    }
}

template <class C>
using Modifier = uint8_t (*)(C&, uint8_t);

template <class C>
void modify_memory(C& cpu, uint16_t address, Modifier<C> modifier) {
    store(cpu, address, modifier(cpu, cpu.memory[address]));
}

template <class C>
bool flag(const C& cpu, uint8_t mask) {
    return cpu.cc & mask;
}

template <class C>
bool branch_taken(const C& cpu, Mnemonic mnemonic) {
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

template <class C>
uint16_t branch_target(const C& cpu, uint8_t displacement) {
    return static_cast<uint16_t>((cpu.pc + static_cast<int8_t>(displacement)) & address_mask);
}

// Fetches the operand bytes of the mode and returns the operand's address
// (relative: the displacement; bit forms: the direct address).
template <class C>
[[gnu::always_inline]] inline uint16_t operand_address(C& cpu, AddressingMode mode) {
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

template <class C>
void execute_bit_form(C& cpu, const Decoded& decoded, uint16_t address) {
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

template <class C>
[[gnu::always_inline]] inline void execute(C& cpu, const Decoded& decoded, uint16_t address) {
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
            modify_memory(cpu, address, increment<C>);
            return;
        case Mnemonic::DECA:
            cpu.a = decrement(cpu, cpu.a);
            return;
        case Mnemonic::DECX:
            cpu.x = decrement(cpu, cpu.x);
            return;
        case Mnemonic::DEC:
            modify_memory(cpu, address, decrement<C>);
            return;
        case Mnemonic::CLRA:
            cpu.a = clear(cpu, cpu.a);
            return;
        case Mnemonic::CLRX:
            cpu.x = clear(cpu, cpu.x);
            return;
        case Mnemonic::CLR:
            modify_memory(cpu, address, clear<C>);
            return;
        case Mnemonic::COMA:
            cpu.a = complement(cpu, cpu.a);
            return;
        case Mnemonic::COMX:
            cpu.x = complement(cpu, cpu.x);
            return;
        case Mnemonic::COM:
            modify_memory(cpu, address, complement<C>);
            return;
        case Mnemonic::NEGA:
            cpu.a = negate(cpu, cpu.a);
            return;
        case Mnemonic::NEGX:
            cpu.x = negate(cpu, cpu.x);
            return;
        case Mnemonic::NEG:
            modify_memory(cpu, address, negate<C>);
            return;
        case Mnemonic::ROLA:
            cpu.a = rotate_left(cpu, cpu.a);
            return;
        case Mnemonic::ROLX:
            cpu.x = rotate_left(cpu, cpu.x);
            return;
        case Mnemonic::ROL:
            modify_memory(cpu, address, rotate_left<C>);
            return;
        case Mnemonic::RORA:
            cpu.a = rotate_right(cpu, cpu.a);
            return;
        case Mnemonic::RORX:
            cpu.x = rotate_right(cpu, cpu.x);
            return;
        case Mnemonic::ROR:
            modify_memory(cpu, address, rotate_right<C>);
            return;
        case Mnemonic::LSLA:
            cpu.a = shift_left(cpu, cpu.a);
            return;
        case Mnemonic::LSLX:
            cpu.x = shift_left(cpu, cpu.x);
            return;
        case Mnemonic::LSL:
            modify_memory(cpu, address, shift_left<C>);
            return;
        case Mnemonic::LSRA:
            cpu.a = shift_right(cpu, cpu.a);
            return;
        case Mnemonic::LSRX:
            cpu.x = shift_right(cpu, cpu.x);
            return;
        case Mnemonic::LSR:
            modify_memory(cpu, address, shift_right<C>);
            return;
        case Mnemonic::ASRA:
            cpu.a = shift_right_arithmetic(cpu, cpu.a);
            return;
        case Mnemonic::ASRX:
            cpu.x = shift_right_arithmetic(cpu, cpu.x);
            return;
        case Mnemonic::ASR:
            modify_memory(cpu, address, shift_right_arithmetic<C>);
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
// the mode and instruction switches fold away: a step then costs a single
// dispatch instead of two (one case of the plain run's switch, or one
// indirect call of a handler in cpu_opcode_handlers).
// Each handler starts a cache line of its own, so that the speed of a
// stepped run does not hang on where the linker happens to place them.
// An instruction that can go back to itself and, doing so, leaves
// everything it reads as it was: BRA, JMP, and the bit tests (BRSET,
// BRCLR) of a byte other than the timer's, which counts on by itself.
constexpr bool can_loop_on_itself(const Decoded& decoded) {
    return decoded.mnemonic == Mnemonic::BRA || decoded.mnemonic == Mnemonic::JMP ||
           decoded.mode == AddressingMode::bit_test_branch;
}

// The plain run's instructions (in_plain_run) also say when an instruction
// went back to itself (StepOutcome::looped).
template <uint8_t opcode, bool in_plain_run, class C>
[[gnu::always_inline]] inline StepOutcome execute_opcode(C& cpu) {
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

template <uint8_t opcode>
[[gnu::aligned(64)]] StepOutcome opcode_handler(Cpu& cpu) {
    return execute_opcode<opcode, false>(cpu);
}

template <size_t... opcodes>
constexpr std::array<OpcodeHandler, 256> make_opcode_handlers(std::index_sequence<opcodes...>) {
    return {&opcode_handler<static_cast<uint8_t>(opcodes)>...};
}

// The plain run's dispatch: all 256 opcodes as the cases of one switch, in
// the run loop's own function, over its locals.
// clang-format off
#define QUILLMOR_OPCODE(n) \
    case n:                \
        return execute_opcode<n, true>(registers);
#define QUILLMOR_OPCODE_ROW(h)                                                                 \
    QUILLMOR_OPCODE(0x##h##0) QUILLMOR_OPCODE(0x##h##1) QUILLMOR_OPCODE(0x##h##2)             \
    QUILLMOR_OPCODE(0x##h##3) QUILLMOR_OPCODE(0x##h##4) QUILLMOR_OPCODE(0x##h##5)             \
    QUILLMOR_OPCODE(0x##h##6) QUILLMOR_OPCODE(0x##h##7) QUILLMOR_OPCODE(0x##h##8)             \
    QUILLMOR_OPCODE(0x##h##9) QUILLMOR_OPCODE(0x##h##A) QUILLMOR_OPCODE(0x##h##B)             \
    QUILLMOR_OPCODE(0x##h##C) QUILLMOR_OPCODE(0x##h##D) QUILLMOR_OPCODE(0x##h##E)             \
    QUILLMOR_OPCODE(0x##h##F)
// clang-format on

[[gnu::always_inline]] inline StepOutcome execute_in_plain_run(Registers& registers,
                                                               uint8_t opcode) {
    switch (opcode) {
        QUILLMOR_OPCODE_ROW(0)
        QUILLMOR_OPCODE_ROW(1)
        QUILLMOR_OPCODE_ROW(2)
        QUILLMOR_OPCODE_ROW(3)
        QUILLMOR_OPCODE_ROW(4)
        QUILLMOR_OPCODE_ROW(5)
        QUILLMOR_OPCODE_ROW(6)
        QUILLMOR_OPCODE_ROW(7)
        QUILLMOR_OPCODE_ROW(8)
        QUILLMOR_OPCODE_ROW(9)
        QUILLMOR_OPCODE_ROW(A)
        QUILLMOR_OPCODE_ROW(B)
        QUILLMOR_OPCODE_ROW(C)
        QUILLMOR_OPCODE_ROW(D)
        QUILLMOR_OPCODE_ROW(E)
        QUILLMOR_OPCODE_ROW(F)
    }
    __builtin_unreachable();
}

#undef QUILLMOR_OPCODE_ROW
#undef QUILLMOR_OPCODE

}  // namespace

constexpr std::array<OpcodeHandler, 256> cpu_opcode_handlers =
    make_opcode_handlers(std::make_index_sequence<256>{});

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
[[gnu::always_inline]] inline StepOutcome step(Cpu& cpu) {
    if (!(cpu.cc & cc_interrupt_mask) && cpu_interrupt_pending(cpu)) {
        return enter_pending_interrupt(cpu);
    }
    // A program that runs into the registers fetches TDR or TCR as code.
    if (__builtin_expect(cpu.pc <= timer_control, 0)) cpu_timer_catch_up(cpu);
    return cpu_opcode_handlers[cpu.memory[cpu.pc]](cpu);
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
// breakpoints set, their check. Flattened: every instruction, with the
// helpers it calls, is inlined here, so that the registers stay in locals
// (Registers) and no call takes their address.
template <bool with_breakpoints>
[[gnu::noinline, gnu::flatten, gnu::aligned(64)]] RunResult run_stretches(Cpu& cpu,
                                                                          const RunLimits& limits) {
    for (;;) {
        if (cpu.steps >= limits.step_limit) return {RunStop::step_limit, 0};
        if (cpu.cycles >= limits.cycle_limit) return {RunStop::cycle_limit, 0};
        uint64_t stretch = (limits.cycle_limit - cpu.cycles) / max_step_cycles;
        if (stretch > limits.step_limit - cpu.steps) stretch = limits.step_limit - cpu.steps;
        if (stretch == 0) stretch = 1;  // both limits lie beyond the next step
        Registers registers = registers_of(cpu);
        for (; stretch > 0; --stretch) {
            if constexpr (with_breakpoints) {
                const int index = breakpoint_at(limits, registers.pc);
                if (index >= 0) {
                    write_back(registers);
                    return {RunStop::breakpoint, static_cast<uint8_t>(index)};
                }
            }
            if (!(registers.cc & cc_interrupt_mask) && cpu_interrupt_pending(cpu)) {
                write_back(registers);
                enter_pending_interrupt(cpu);
                read_back(registers);
                continue;
            }
            // A program that runs into the registers fetches TDR or TCR as code.
            if (__builtin_expect(registers.pc <= timer_control, 0)) cpu_timer_catch_up(registers);
            const StepOutcome outcome =
                execute_in_plain_run(registers, registers.memory[registers.pc]);
            if (outcome == StepOutcome::executed) continue;
            write_back(registers);
            if (outcome == StepOutcome::illegal_opcode) return {RunStop::illegal_opcode, 0};
            // Looped: at a breakpoint the next turn stops the run instead.
            if (with_breakpoints && breakpoint_at(limits, cpu.pc) >= 0) continue;
            count_turns_at_once(cpu, limits);
            read_back(registers);
            break;  // the limits again
        }
        write_back(registers);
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
