// Control instructions, jumps and subroutines, the stack rules, addressing
// arithmetic, reset and the memory map.
#include "chip/chip.h"
#include "cpu_test_support.h"

namespace unit_test {
namespace {

// clang-format off
const StepCase control_cases[] = {
    // source          code                 A     X     CC       M       A'    X'    CC'        M'     PC'    cyc
    {"SEC",            {0x99},              0x00, 0x00, E|Z,     0x00,   0x00, 0x00, E|Z|C,     0x00,  0x101, 2},
    {"CLC",            {0x98},              0x00, 0x00, E|N|C,   0x00,   0x00, 0x00, E|N,       0x00,  0x101, 2},
    {"SEI",            {0x9B},              0x00, 0x00, E|H,     0x00,   0x00, 0x00, E|H|I,     0x00,  0x101, 2},
    {"CLI",            {0x9A},              0x00, 0x00, E|I|C,   0x00,   0x00, 0x00, E|C,       0x00,  0x101, 2},
    {"NOP",            {0x9D},              0x12, 0x34, E|N|Z,   0x56,   0x12, 0x34, E|N|Z,     0x56,  0x101, 2},
    {"JMP <$50",       {0xBC, 0x50},        0x00, 0x00, E,       0x00,   0x00, 0x00, E,         0x00,  0x050, 3},
    {"JMP $0234",      {0xCC, 0x02, 0x34},  0x00, 0x00, E,       0x00,   0x00, 0x00, E,         0x00,  0x234, 4},
    {"JMP $0200,X",    {0xDC, 0x02, 0x00},  0x00, 0x34, E,       0x00,   0x00, 0x34, E,         0x00,  0x234, 5},
    {"JMP <$F0,X",     {0xEC, 0xF0},        0x00, 0x20, E,       0x00,   0x00, 0x20, E,         0x00,  0x110, 4},
    {"JMP ,X",         {0xFC},              0x00, 0xC0, E,       0x00,   0x00, 0xC0, E,         0x00,  0x0C0, 3},
    {"LDA <$FF,X max", {0xE6, 0xFF},        0x00, 0xFF, E,       0x00,   0x00, 0xFF, E|Z,       0x00,  0x102, 5},
};
// clang-format on

TEST(CpuControl, FlagInstructionsAndJumps) {
    for (const StepCase& c : control_cases) run_step_case(c);
}

TEST(CpuControl, SubroutineCallsInEveryModePushTheReturnAddress) {
    struct Case {
        const char* source;
        uint8_t code[3];
        uint8_t x;
        uint16_t target;
        uint16_t return_address;
        uint8_t cycles;
    };
    const Case cases[] = {
        {"JSR <$50", {0xBD, 0x50}, 0x00, 0x050, 0x102, 7},
        {"JSR $0300", {0xCD, 0x03, 0x00}, 0x00, 0x300, 0x103, 8},
        {"JSR $0300,X", {0xDD, 0x03, 0x00}, 0x05, 0x305, 0x103, 9},
        {"JSR <$80,X", {0xED, 0x80}, 0x90, 0x110, 0x102, 8},
        {"JSR ,X", {0xFD}, 0xF0, 0x0F0, 0x101, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Cpu cpu = cpu_with_code({c.code[0], c.code[1], c.code[2]});
        cpu.x = c.x;
        cpu_step(cpu);
        EXPECT_EQ(cpu.pc, c.target);
        EXPECT_EQ(cpu.memory[0x7F], c.return_address & 0xFF);
        EXPECT_EQ(cpu.memory[0x7E], c.return_address >> 8);
        EXPECT_EQ(cpu.sp, 0x7D);
        EXPECT_EQ(cpu.cycles, c.cycles);
    }
}

TEST(CpuStack, PushesBelow60WrapTo7FAndPullsWrapBack) {
    Cpu cpu = cpu_with_code({0xAD, 0x10});  // BSR
    place(cpu, 0x112, {0x81});              // RTS
    cpu.sp = 0x60;
    cpu_step(cpu);
    EXPECT_EQ(cpu.memory[0x60], 0x02);  // PCL at 0x60, then PCH wraps to 0x7F
    EXPECT_EQ(cpu.memory[0x7F], 0x01);
    EXPECT_EQ(cpu.sp, 0x7E);
    cpu_step(cpu);
    EXPECT_EQ(cpu.pc, 0x102);
    EXPECT_EQ(cpu.sp, 0x60);
}

TEST(CpuStack, ResetStackPointerSets7F) {
    Cpu cpu = cpu_with_code({0x9C});  // RSP
    cpu.sp = 0x63;
    cpu_step(cpu);
    EXPECT_EQ(cpu.sp, 0x7F);
    EXPECT_EQ(cpu.cycles, 2u);
}

TEST(CpuStack, SoftwareInterruptPushesFiveBytesAndReturnRestoresThem) {
    Cpu cpu = cpu_with_code({0x83});  // SWI
    place(cpu, swi_vector, {0x02, 0x00});
    place(cpu, 0x200, {0x80});  // RTI
    cpu.a = 0xA1;
    cpu.x = 0xB2;
    cpu.cc = E | N | C;
    cpu_step(cpu);
    EXPECT_EQ(cpu.pc, 0x200);
    EXPECT_EQ(cpu.cc, E | N | C | I);
    EXPECT_EQ(cpu.cycles, 11u);
    const uint8_t stacked[] = {0x01, 0x01, 0xB2, 0xA1, E | N | C};  // PCL PCH X A CC
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cpu.memory[0x7F - i], stacked[i]) << i;
    EXPECT_EQ(cpu.sp, 0x7A);
    cpu.a = cpu.x = 0;
    cpu_step(cpu);
    EXPECT_EQ(cpu.pc, 0x101);
    EXPECT_EQ(cpu.a, 0xA1);
    EXPECT_EQ(cpu.x, 0xB2);
    EXPECT_EQ(cpu.cc, E | N | C);
    EXPECT_EQ(cpu.sp, 0x7F);
    EXPECT_EQ(cpu.cycles, 20u);
}

TEST(CpuStack, ReturnFromInterruptSetsTheAlwaysOneBits) {
    Cpu cpu = cpu_with_code({0x80});                   // RTI
    place(cpu, 0x7B, {0x00, 0x00, 0x00, 0x01, 0x23});  // CC A X PCH PCL
    cpu.sp = 0x7A;
    cpu_step(cpu);
    EXPECT_EQ(cpu.cc, E);
    EXPECT_EQ(cpu.pc, 0x123);
}

TEST(CpuAddressing, AddressesWrapToElevenBits) {
    struct Case {
        const char* source;
        uint8_t code[3];
        uint8_t x;
        uint16_t address;
    };
    const Case cases[] = {
        {"LDA $F850 (extended, high bits dropped)", {0xC6, 0xF8, 0x50}, 0x00, 0x050},
        {"LDA $07FF,X (16-bit offset wraps)", {0xD6, 0x07, 0xFF}, 0x51, 0x050},
        {"LDA <$FF,X (8-bit offset reaches 1FE)", {0xE6, 0xFF}, 0xFF, 0x1FE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Cpu cpu = cpu_with_code({c.code[0], c.code[1], c.code[2]});
        cpu.x = c.x;
        cpu.memory[c.address] = 0x99;
        cpu_step(cpu);
        EXPECT_EQ(cpu.a, 0x99);
    }
}

TEST(CpuReset, TakesTheResetVectorSetsIAndTheStackAndStopsTheTimerInterrupt) {
    Cpu cpu = cpu_with_code({});
    place(cpu, reset_vector, {0xF3, 0x45});  // only 11 bits count
    cpu.sp = 0x65;
    cpu.cc = E | C;
    cpu_store_by_unit(cpu, port_a_direction, 0xFF);
    cpu_store_by_unit(cpu, port_a_data, 0x3C);
    cpu.memory[timer_control] = 0x00;
    cpu_reset(cpu);
    EXPECT_EQ(cpu.pc, 0x345);
    EXPECT_EQ(cpu.sp, 0x7F);
    EXPECT_EQ(cpu.cc, E | I | C);
    EXPECT_EQ(cpu.memory[port_a_direction], 0x00);
    // The latch is kept; with every pin an input again, a read gives the pins.
    EXPECT_EQ(cpu_port_latch(cpu, 0), 0x3C);
    EXPECT_EQ(cpu.memory[port_a_data], 0xFF);
    EXPECT_EQ(cpu.memory[timer_control], tcr_mask);
}

TEST(CpuMemoryMap, TheUnitWritesRegistersRamAndEpromButNotTheBootstrapRom) {
    Cpu cpu;
    cpu_power_on(cpu);
    struct Case {
        uint32_t address;
        bool stored;
    };
    const Case cases[] = {
        {0x003, false}, {0x009, true},  {0x00F, false},  {0x010, true},  {0x07F, true},
        {0x080, true},  {0x784, true},  {0x785, false},  {0x7F7, false}, {0x7F8, true},
        {0x7FF, true},  {0x800, false}, {0xFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        EXPECT_EQ(cpu_store_by_unit(cpu, c.address, 0xA5), c.stored);
        if (c.address < address_space_size) {
            EXPECT_EQ(cpu.memory[c.address], c.stored ? 0xA5 : 0x00);
        }
    }
}

TEST(CpuMemoryMap, TheUnitWritesThePortLatches) {
    Cpu cpu;
    cpu_power_on(cpu);
    EXPECT_TRUE(cpu_store_by_unit(cpu, port_a_data, 0xA5));
    EXPECT_EQ(cpu_port_latch(cpu, 0), 0xA5);
    EXPECT_EQ(cpu.memory[port_a_data], 0xFF);  // an input pin reads its level
}

TEST(CpuMemoryMap, ProgramWritesToPortsAreRecordedInOrder) {
    Cpu cpu = cpu_with_code({0xB7, 0x01,    // STA <PORTB
                             0x3F, 0x00,    // CLR <PORTA
                             0xB7, 0x04});  // STA <DDRA (not a data register)
    cpu.a = 0x81;
    for (int i = 0; i < 3; ++i) cpu_step(cpu);
    ASSERT_EQ(cpu.port_write_count, 2u);
    EXPECT_EQ(cpu.port_log[0].port, 1);
    EXPECT_EQ(cpu.port_log[0].value, 0x81);
    EXPECT_EQ(cpu.port_log[0].cycle, 0u);
    EXPECT_EQ(cpu.port_log[1].port, 0);
    EXPECT_EQ(cpu.port_log[1].value, 0x00);
    EXPECT_EQ(cpu.port_log[1].cycle, 5u);
    EXPECT_EQ(cpu.memory[port_a_direction], 0x81);
}

}  // namespace
}  // namespace unit_test
