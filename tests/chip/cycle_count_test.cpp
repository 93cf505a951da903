// Cycle counts of small programs, worked out by hand from the M6805 HMOS
// cycle table of the MC68705P3 data sheet: immediate loads 2, inherent
// read-modify-write 4, direct read-modify-write 6, direct store 5,
// relative branches 4, BSR 8, JSR direct 7, extended 8, indexed 7, 8-bit
// offset 8, 16-bit offset 9, RTS 6, RTI 9, SWI 11, CLI and NOP 2, and 11
// for taking an interrupt.
#include "chip/chip.h"
#include "chip/stimulus.h"
#include "cpu_test_support.h"

using namespace sim;

namespace unit_test {
namespace {

constexpr uint16_t handler = 0x300;

// Runs from 0x100 until PC reaches `stop`; returns the cycles spent.
uint64_t cycles_to(Cpu& cpu, uint16_t stop) {
    const uint16_t breakpoints[] = {stop};
    const RunResult result = cpu_run(cpu, {UINT64_MAX, 100'000, breakpoints, 1, -1});
    EXPECT_EQ(result.stop, RunStop::breakpoint);
    return cpu.cycles;
}

TEST(CycleCounts, ADelayLoop) {
    // 100 LDX #5 (2); 102 DECX (4); 103 BNE 102 (4); 105 end.
    Cpu single = cpu_with_code({0xAE, 0x05, 0x5A, 0x26, 0xFD});
    EXPECT_EQ(cycles_to(single, 0x105), 2u + 5u * (4u + 4u));  // 42

    // Nested: 100 LDA #3 (2); 102 STA <$20 (5); 104 LDX #10 (2);
    // 106 DECX (4); 107 BNE 106 (4); 109 DEC <$20 (6); 10B BNE 104 (4).
    Cpu nested = cpu_with_code(
        {0xA6, 0x03, 0xB7, 0x20, 0xAE, 0x0A, 0x5A, 0x26, 0xFD, 0x3A, 0x20, 0x26, 0xF7});
    EXPECT_EQ(cycles_to(nested, 0x10D), 2u + 5u + 3u * (2u + 10u * 8u + 6u + 4u));  // 283
    EXPECT_EQ(nested.steps, 2u + 3u * (1u + 20u + 2u));
}

TEST(CycleCounts, AnInterruptEntryAndRti) {
    // The interrupt pin falls before the run; CLI (2) lets it in at cycle 2:
    // the entry takes 11, the handler's RTI 9, and the NOP after CLI 2.
    Cpu cpu = cpu_with_code({0x9A, 0x9D, 0x9D});  // CLI NOP NOP
    cpu.cc = E | I;
    place(cpu, external_interrupt_vector, {0x03, 0x00});
    place(cpu, handler, {0x80});  // RTI
    cpu_set_irq_pin(cpu, false);
    EXPECT_EQ(cycles_to(cpu, handler), 2u + 11u);
    EXPECT_EQ(cycles_to(cpu, 0x102), 2u + 11u + 9u + 2u);

    // SWI (11) and RTI (9) the same way.
    Cpu swi = cpu_with_code({0x83, 0x9D});  // SWI NOP
    place(swi, swi_vector, {0x03, 0x00});
    place(swi, handler, {0x80});
    EXPECT_EQ(cycles_to(swi, 0x101), 11u + 9u);

    // An edge driven by a stimulus in the middle of a 4-cycle BRA * is
    // taken at the next boundary.
    Cpu idle = cpu_with_code({0x20, 0xFE});
    place(idle, external_interrupt_vector, {0x03, 0x00});
    place(idle, handler, {0x80});
    Stimulus stimulus;
    StimulusError error{};
    ASSERT_TRUE(parse_stimulus("9 IRQ 0", default_crystal_hz, stimulus, error));
    const uint16_t at_handler[] = {handler};
    stimulus_run(idle, {UINT64_MAX, 100'000, at_handler, 1, -1}, stimulus);
    EXPECT_EQ(idle.cycles, 12u + 11u);
}

TEST(CycleCounts, JsrAndRtsPairs) {
    struct Case {
        const char* source;
        std::initializer_list<uint8_t> call;  // at 0x100
        uint8_t x;
        uint16_t after;   // the address after the call
        uint64_t cycles;  // call + RTS
    };
    // The subroutine is an RTS, at 0x150 and in RAM at 0x050.
    const Case cases[] = {
        {"JSR $0150", {0xCD, 0x01, 0x50}, 0, 0x103, 8 + 6},
        {"JSR <$50", {0xBD, 0x50}, 0, 0x102, 7 + 6},
        {"BSR $0150", {0xAD, 0x4E}, 0, 0x102, 8 + 6},
        {"JSR ,X", {0xFD}, 0x50, 0x101, 7 + 6},
        {"JSR <$40,X", {0xED, 0x40}, 0x10, 0x102, 8 + 6},
        {"JSR $0140,X", {0xDD, 0x01, 0x40}, 0x10, 0x103, 9 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Cpu cpu = cpu_with_code(c.call);
        place(cpu, 0x150, {0x81});
        place(cpu, 0x050, {0x81});
        cpu.x = c.x;
        EXPECT_EQ(cycles_to(cpu, c.after), c.cycles);
        EXPECT_EQ(cpu.sp, 0x7F);
    }
}

}  // namespace
}  // namespace unit_test
