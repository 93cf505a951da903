// The trace of a run: hand-checked lines for every operand form, the lines
// of interrupts, and traced runs that end where untraced runs end.
#include "firmware_test/trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "chip/chip.h"
#include "chip/decode_table.h"
#include "firmware_test/run_stops.h"

using namespace sim;

namespace {

void collect(void* context, const char* text, size_t length) {
    static_cast<std::string*>(context)->append(text, length);
}

// A run to the step limit with its trace, as `quillmor-unit run --trace` makes it.
RunEnd run_traced(Cpu& cpu, uint64_t step_limit, std::string& text) {
    const TraceSink sink{collect, &text};
    return run_program(cpu, {step_limit, UINT64_MAX, -1, false, nullptr},
                       {&sink, nullptr, nullptr});
}

std::string traced(Cpu& cpu, uint64_t steps) {
    std::string text;
    run_traced(cpu, cpu.steps + steps, text);
    return text;
}

// A powered-on, reset CPU (A=00 X=00 SP=7F CC=E8) at `pc`.
Cpu cpu_at(uint16_t pc) {
    Cpu cpu;
    cpu_power_on(cpu);
    cpu_reset(cpu);
    cpu.pc = pc;
    return cpu;
}

struct Preset {
    uint16_t address;
    uint8_t value;
};

struct LineCase {
    uint16_t pc;
    std::vector<uint8_t> code;
    uint8_t x;
    std::vector<Preset> memory;
    const char* line;  // without its '\n'
};

// Each line worked out by hand from the opcode map and the flag rules.
const LineCase line_cases[] = {
    {0x100, {0xA6, 0x5A}, 0, {}, "0100  A6 5A     LDA #$5A            A=5A X=00 SP=7F CC=E8"},
    {0x100,
     {0xB6, 0x40},
     0,
     {{0x40, 0x80}},
     "0100  B6 40     LDA <$40            A=80 X=00 SP=7F CC=EC"},
    {0x100, {0xC6, 0x01, 0x23}, 0, {}, "0100  C6 01 23  LDA $0123           A=00 X=00 SP=7F CC=EA"},
    {0x100,
     {0xD6, 0xFF, 0xFF},
     0x41,
     {{0x40, 0x7F}},
     "0100  D6 FF FF  LDA $FFFF,X         A=7F X=41 SP=7F CC=E8"},
    {0x100, {0xE7, 0x10}, 0x50, {}, "0100  E7 10     STA <$10,X          A=00 X=50 SP=7F CC=EA"},
    {0x100,
     {0xFE},
     0x60,
     {{0x60, 0x9D}},
     "0100  FE        LDX ,X              A=00 X=9D SP=7F CC=EC"},
    {0x100, {0x4F}, 0, {}, "0100  4F        CLRA                A=00 X=00 SP=7F CC=EA"},
    {0x100, {0x5A}, 0, {}, "0100  5A        DECX                A=00 X=FF SP=7F CC=EC"},
    {0x100, {0x20, 0xFE}, 0, {}, "0100  20 FE     BRA $0100           A=00 X=00 SP=7F CC=E8"},
    {0x100, {0x26, 0x7F}, 0, {}, "0100  26 7F     BNE $0181           A=00 X=00 SP=7F CC=E8"},
    {0x010, {0x20, 0xE0}, 0, {}, "0010  20 E0     BRA $07F2           A=00 X=00 SP=7F CC=E8"},
    {0x100, {0xAD, 0x10}, 0, {}, "0100  AD 10     BSR $0112           A=00 X=00 SP=7D CC=E8"},
    {0x100, {0xCD, 0x02, 0x00}, 0, {}, "0100  CD 02 00  JSR $0200           A=00 X=00 SP=7D CC=E8"},
    {0x100, {0x16, 0x40}, 0, {}, "0100  16 40     BSET 3,$40          A=00 X=00 SP=7F CC=E8"},
    {0x100,
     {0x11, 0x40},
     0,
     {{0x40, 0xFF}},
     "0100  11 40     BCLR 0,$40          A=00 X=00 SP=7F CC=E8"},
    {0x100, {0x0F, 0x40, 0xFD}, 0, {}, "0100  0F 40 FD  BRCLR 7,$40,$0100   A=00 X=00 SP=7F CC=E8"},
    {0x100,
     {0x00, 0x40, 0x10},
     0,
     {{0x40, 0x01}},
     "0100  00 40 10  BRSET 0,$40,$0113   A=00 X=00 SP=7F CC=E9"},
    {0x100, {0x83}, 0, {}, "0100  83        SWI                 A=00 X=00 SP=7A CC=E8"},
    {0x100, {0x9A}, 0, {}, "0100  9A        CLI                 A=00 X=00 SP=7F CC=E0"},
};

TEST(Trace, EachOperandFormHasItsHandCheckedLine) {
    for (const LineCase& c : line_cases) {
        SCOPED_TRACE(c.line);
        Cpu cpu = cpu_at(c.pc);
        for (size_t k = 0; k < c.code.size(); ++k) cpu.memory[c.pc + k] = c.code[k];
        for (const Preset& preset : c.memory) cpu.memory[preset.address] = preset.value;
        cpu.x = c.x;
        // The cycles so far: the instruction's own, from a fresh power-on.
        EXPECT_EQ(traced(cpu, 1),
                  std::string(c.line) + " CYCLES=" +
                      std::to_string(decode_table[c.code[0]].cycles) + "\n");
    }
}

// An interrupt taken has its own line between the instructions.
TEST(Trace, InterruptsTakenHaveALineOfTheirOwn) {
    struct Case {
        bool external;  // the IRQ pin's falling edge, else the timer's request
        const char* lines;
    };
    const Case cases[] = {
        {true,
         "0100  9A        CLI                 A=00 X=00 SP=7F CC=E0 CYCLES=2\n"
         "0101            * IRQ INTERRUPT     A=00 X=00 SP=7A CC=E8 CYCLES=13\n"
         "0180  9D        NOP                 A=00 X=00 SP=7A CC=E8 CYCLES=15\n"},
        {false,
         "0100  9A        CLI                 A=00 X=00 SP=7F CC=E0 CYCLES=2\n"
         "0101            * TIMER INTERRUPT   A=00 X=00 SP=7A CC=E8 CYCLES=13\n"
         "0190  9D        NOP                 A=00 X=00 SP=7A CC=E8 CYCLES=15\n"},
    };
    for (const Case& c : cases) {
        Cpu cpu = cpu_at(0x100);
        cpu.memory[0x100] = 0x9A;                      // CLI
        cpu.memory[0x180] = cpu.memory[0x190] = 0x9D;  // NOP
        cpu.memory[external_interrupt_vector + 1] = 0x80;
        cpu.memory[external_interrupt_vector] = 0x01;
        cpu.memory[timer_vector] = 0x01;
        cpu.memory[timer_vector + 1] = 0x90;
        if (c.external) {
            cpu_set_irq_pin(cpu, false);
        } else {
            cpu.memory[timer_control] = tcr_request;
        }
        EXPECT_EQ(traced(cpu, 2), c.lines);
    }
}

TEST(Trace, AnOpcodeOutsideTheTableEndsTheTraceWithoutALine) {
    Cpu cpu = cpu_at(0x100);
    cpu.memory[0x100] = 0x9D;
    cpu.memory[0x101] = 0x42;
    std::string text;
    EXPECT_EQ(run_traced(cpu, 100, text), RunEnd::illegal_opcode);
    EXPECT_EQ(text, "0100  9D        NOP                 A=00 X=00 SP=7F CC=E8 CYCLES=2\n");
}

// An instruction at the top of memory reads its operand from address 0.
TEST(Trace, OperandBytesWrapAtTheTopOfMemory) {
    Cpu cpu = cpu_at(0x7FF);
    cpu.memory[0x7FF] = 0xCC;
    cpu.memory[0x000] = 0x01;
    cpu.memory[0x001] = 0x23;
    EXPECT_EQ(traced(cpu, 1),
              "07FF  CC 01 23  JMP $0123           A=00 X=00 SP=7F CC=E8 CYCLES=4\n");
}

// Random code from the whole opcode table, run traced and untraced from
// the same state: the same end, and one line per instruction executed.
TEST(Trace, TracedRunsEndWhereUntracedRunsEnd) {
    std::vector<uint8_t> opcodes;
    for (int opcode = 0; opcode < 256; ++opcode) {
        if (decode_table[static_cast<size_t>(opcode)].mode != mc6805::AddressingMode::none) {
            opcodes.push_back(static_cast<uint8_t>(opcode));
        }
    }
    std::mt19937 random(1705);
    for (int round = 0; round < 200; ++round) {
        Cpu plain = cpu_at(0x100);
        for (uint16_t address = 0x10; address < 0x785; ++address) {
            plain.memory[address] = (address & 3) == 0 ? opcodes[random() % opcodes.size()]
                                                       : static_cast<uint8_t>(random());
        }
        for (uint16_t address = 0x7F8; address <= 0x7FF; ++address) {
            plain.memory[address] = static_cast<uint8_t>(random() & 0x07);
        }
        plain.a = static_cast<uint8_t>(random());
        plain.x = static_cast<uint8_t>(random());
        plain.cc = static_cast<uint8_t>(0xE0 | (random() & 0x17));  // I clear: interrupts too
        cpu_set_irq_pin(plain, random() & 1);
        Cpu traced_cpu = plain;
        const uint64_t limit = 500;
        const RunEnd expected = run_program(plain, {limit, UINT64_MAX, -1, false, nullptr},
                                            {nullptr, nullptr, nullptr});
        std::string text;
        const RunEnd got = run_traced(traced_cpu, limit, text);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(got, expected);
        EXPECT_EQ(traced_cpu.pc, plain.pc);
        EXPECT_EQ(traced_cpu.a, plain.a);
        EXPECT_EQ(traced_cpu.x, plain.x);
        EXPECT_EQ(traced_cpu.sp, plain.sp);
        EXPECT_EQ(traced_cpu.cc, plain.cc);
        EXPECT_EQ(traced_cpu.cycles, plain.cycles);
        EXPECT_EQ(traced_cpu.steps, plain.steps);
        EXPECT_TRUE(std::equal(std::begin(plain.memory), std::end(plain.memory),
                               std::begin(traced_cpu.memory)));
        size_t instruction_lines = 0;
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find('\n', at);
            ASSERT_NE(end, std::string::npos);
            if (text.compare(at + 16, 1, "*") != 0) ++instruction_lines;
            at = end + 1;
        }
        EXPECT_EQ(instruction_lines, plain.steps);
    }
}

}  // namespace
