// Branches (every condition both ways, displacement limits, wrap of the
// 11-bit PC) and the bit instructions on every bit.
#include "cpu_test_support.h"

namespace unit_test {
namespace {

struct BranchCase {
    const char* source;
    uint8_t opcode;
    uint8_t cc;
    bool pin_high;
    bool taken;
};

// clang-format off
const BranchCase branch_cases[] = {
    {"BRA",        0x20, E,         true,  true},
    {"BRN",        0x21, E|N|Z|C,   true,  false},
    {"BHI",        0x22, E,         true,  true},
    {"BHI C",      0x22, E|C,       true,  false},
    {"BHI Z",      0x22, E|Z,       true,  false},
    {"BLS",        0x23, E,         true,  false},
    {"BLS C",      0x23, E|C,       true,  true},
    {"BLS Z",      0x23, E|Z,       true,  true},
    {"BCC",        0x24, E|N|Z,     true,  true},
    {"BCC C",      0x24, E|C,       true,  false},
    {"BCS",        0x25, E|N|Z|H,   true,  false},
    {"BCS C",      0x25, E|C,       true,  true},
    {"BNE",        0x26, E|C,       true,  true},
    {"BNE Z",      0x26, E|Z,       true,  false},
    {"BEQ",        0x27, E|N,       true,  false},
    {"BEQ Z",      0x27, E|Z,       true,  true},
    {"BHCC",       0x28, E|C,       true,  true},
    {"BHCC H",     0x28, E|H,       true,  false},
    {"BHCS",       0x29, E|C,       true,  false},
    {"BHCS H",     0x29, E|H,       true,  true},
    {"BPL",        0x2A, E|Z,       true,  true},
    {"BPL N",      0x2A, E|N,       true,  false},
    {"BMI",        0x2B, E|Z|C,     true,  false},
    {"BMI N",      0x2B, E|N,       true,  true},
    {"BMC",        0x2C, E,         true,  true},
    {"BMC I",      0x2C, E|I,       true,  false},
    {"BMS",        0x2D, E|N|Z|C|H, true,  false},
    {"BMS I",      0x2D, E|I,       true,  true},
    {"BIL high",   0x2E, E,         true,  false},
    {"BIL low",    0x2E, E,         false, true},
    {"BIH high",   0x2F, E,         true,  true},
    {"BIH low",    0x2F, E,         false, false},
};
// clang-format on

TEST(CpuBranch, EveryConditionTakenAndNotTaken) {
    for (const BranchCase& c : branch_cases) {
        SCOPED_TRACE(c.source);
        Cpu cpu = cpu_with_code({c.opcode, 0x10});
        cpu.cc = c.cc;
        cpu.irq_pin_high = c.pin_high;
        ASSERT_EQ(cpu_step(cpu), StepOutcome::executed);
        EXPECT_EQ(cpu.pc, c.taken ? 0x112 : 0x102);
        EXPECT_EQ(cpu.cc, c.cc);
        EXPECT_EQ(cpu.cycles, 4u);
    }
}

TEST(CpuBranch, DisplacementLimitsAndWrapOfTheProgramCounter) {
    struct Case {
        const char* source;
        uint16_t at;
        uint8_t displacement;
        uint16_t target;
    };
    const Case cases[] = {
        {"BRA * (to itself)", 0x100, 0xFE, 0x100},
        {"farthest forward", 0x100, 0x7F, 0x181},
        {"farthest back", 0x100, 0x80, 0x082},
        {"past the top wraps to 000", 0x7FD, 0x02, 0x001},
        {"below 000 wraps to the top", 0x000, 0xFC, 0x7FE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Cpu cpu = cpu_with_code({});
        place(cpu, c.at, {0x20, c.displacement});
        cpu.pc = c.at;
        cpu_step(cpu);
        EXPECT_EQ(cpu.pc, c.target);
    }
}

TEST(CpuBranch, BranchToSubroutinePushesTheReturnAddressLowByteFirst) {
    Cpu cpu = cpu_with_code({0xAD, 0x20});  // BSR to 0x122
    place(cpu, 0x122, {0x81});              // RTS
    cpu_step(cpu);
    EXPECT_EQ(cpu.pc, 0x122);
    EXPECT_EQ(cpu.memory[0x7F], 0x02);  // PCL
    EXPECT_EQ(cpu.memory[0x7E], 0x01);  // PCH
    EXPECT_EQ(cpu.sp, 0x7D);
    EXPECT_EQ(cpu.cycles, 8u);
    cpu_step(cpu);
    EXPECT_EQ(cpu.pc, 0x102);
    EXPECT_EQ(cpu.sp, 0x7F);
    EXPECT_EQ(cpu.cycles, 14u);
}

TEST(CpuBit, SetAndClearEveryBitOfADirectByte) {
    for (uint8_t bit = 0; bit < 8; ++bit) {
        SCOPED_TRACE(bit);
        const auto mask = static_cast<uint8_t>(1u << bit);
        Cpu set = cpu_with_code({static_cast<uint8_t>(0x10 + 2 * bit), 0x50});  // BSET n,<$50
        set.cc = E | C;
        set.memory[data] = 0x00;
        cpu_step(set);
        EXPECT_EQ(set.memory[data], mask);
        EXPECT_EQ(set.cc, E | C);
        EXPECT_EQ(set.cycles, 7u);
        EXPECT_EQ(set.pc, 0x102);

        Cpu clear = cpu_with_code({static_cast<uint8_t>(0x11 + 2 * bit), 0x50});  // BCLR n,<$50
        clear.memory[data] = 0xFF;
        cpu_step(clear);
        EXPECT_EQ(clear.memory[data], static_cast<uint8_t>(~mask));
        EXPECT_EQ(clear.cycles, 7u);
    }
}

TEST(CpuBit, TestAndBranchOnEveryBitSetsCarryToTheBit) {
    for (uint8_t bit = 0; bit < 8; ++bit) {
        const auto mask = static_cast<uint8_t>(1u << bit);
        for (const bool branch_if_set : {true, false}) {
            for (const bool bit_set : {true, false}) {
                SCOPED_TRACE(testing::Message() << (branch_if_set ? "BRSET " : "BRCLR ") << int(bit)
                                                << (bit_set ? " set" : " clear"));
                const auto opcode = static_cast<uint8_t>((branch_if_set ? 0x00 : 0x01) + 2 * bit);
                Cpu cpu = cpu_with_code({opcode, 0x50, 0x10});  // BRxxx n,<$50,*+$13
                cpu.cc = bit_set ? E : E | C;
                // Every other bit holds the opposite value, so the wrong bit shows.
                cpu.memory[data] = bit_set ? mask : static_cast<uint8_t>(~mask);
                cpu_step(cpu);
                EXPECT_EQ(cpu.pc, bit_set == branch_if_set ? 0x113 : 0x103);
                EXPECT_EQ(cpu.cc, bit_set ? E | C : E);
                EXPECT_EQ(cpu.cycles, 10u);
            }
        }
    }
}

}  // namespace
}  // namespace unit_test
