// The whole opcode map, arranged as the M6805 timing chart (addressing mode
// by operation), not as the unit's instruction table: every listed opcode
// executes with its HMOS cycle count, every other opcode stops as outside
// the table and leaves the CPU untouched.
#include <cstring>
#include <map>

#include "cpu_test_support.h"

namespace unit_test {
namespace {

// opcode -> cycles, from the chart.
std::map<uint8_t, uint8_t> timing_chart() {
    std::map<uint8_t, uint8_t> chart;
    auto add_column = [&chart](uint8_t low,
                               std::initializer_list<std::pair<uint8_t, uint8_t>> rows) {
        for (const auto& [high, cycles] : rows)
            chart[static_cast<uint8_t>(high << 4 | low)] = cycles;
    };
    for (uint8_t low = 0; low < 16; ++low) {
        chart[low] = 10;                              // BRSET n / BRCLR n
        chart[static_cast<uint8_t>(0x10 | low)] = 7;  // BSET n / BCLR n
        chart[static_cast<uint8_t>(0x20 | low)] = 4;  // branches
    }
    // Read-modify-write: NEG COM LSR ROR ASR LSL ROL DEC INC TST CLR.
    for (uint8_t low : std::initializer_list<uint8_t>{0x0, 0x3, 0x4, 0x6, 0x7, 0x8, 0x9, 0xA, 0xC, 0xD, 0xF}) {
        add_column(low, {{0x3, 6}, {0x4, 4}, {0x5, 4}, {0x6, 7}, {0x7, 6}});
    }
    // Register/memory reads: SUB CMP SBC CPX AND BIT LDA EOR ADC ORA ADD LDX.
    for (uint8_t low : std::initializer_list<uint8_t>{0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x8, 0x9, 0xA, 0xB, 0xE}) {
        add_column(low, {{0xA, 2}, {0xB, 4}, {0xC, 5}, {0xD, 6}, {0xE, 5}, {0xF, 4}});
    }
    for (uint8_t low : std::initializer_list<uint8_t>{0x7, 0xF}) {  // STA STX
        add_column(low, {{0xB, 5}, {0xC, 6}, {0xD, 7}, {0xE, 6}, {0xF, 5}});
    }
    add_column(0xC, {{0xB, 3}, {0xC, 4}, {0xD, 5}, {0xE, 4}, {0xF, 3}});  // JMP
    add_column(0xD, {{0xB, 7}, {0xC, 8}, {0xD, 9}, {0xE, 8}, {0xF, 7}});  // JSR
    chart[0xAD] = 8;                                                      // BSR
    chart[0x80] = 9;                                                      // RTI
    chart[0x81] = 6;                                                      // RTS
    chart[0x83] = 11;                                                     // SWI
    for (uint8_t opcode : std::initializer_list<uint8_t>{0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9F}) chart[opcode] = 2;
    return chart;
}

Cpu cpu_running(uint8_t opcode) {
    Cpu cpu = cpu_with_code({opcode, 0x00, 0x50});
    cpu.x = 0x50;
    return cpu;
}

TEST(CpuOpcodeMap, EveryOpcodeOfTheChartExecutesWithItsCycles) {
    const auto chart = timing_chart();
    for (const auto& [opcode, cycles] : chart) {
        SCOPED_TRACE(testing::Message() << "opcode " << std::hex << int(opcode));
        Cpu cpu = cpu_running(opcode);
        ASSERT_EQ(cpu_step(cpu), StepOutcome::executed);
        EXPECT_EQ(cpu.cycles, cycles);
        EXPECT_EQ(cpu.steps, 1u);
    }
}

TEST(CpuOpcodeMap, EveryOtherOpcodeStopsAndChangesNothing) {
    const auto chart = timing_chart();
    int outside = 0;
    for (int opcode = 0; opcode < 256; ++opcode) {
        if (chart.count(static_cast<uint8_t>(opcode))) continue;
        ++outside;
        SCOPED_TRACE(testing::Message() << "opcode " << std::hex << opcode);
        Cpu cpu = cpu_running(static_cast<uint8_t>(opcode));
        cpu.a = 0x12;
        cpu.cc = E | C;
        const Cpu before = cpu;
        EXPECT_EQ(cpu_step(cpu), StepOutcome::illegal_opcode);
        EXPECT_EQ(std::memcmp(&cpu, &before, sizeof cpu), 0);
    }
    EXPECT_EQ(outside, 256 - 207);  // the table's 81 instructions fill 207 opcodes
}

}  // namespace
}  // namespace unit_test
