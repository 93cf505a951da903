// The external interrupt, the timer and its interrupt, their order, and the
// run loop's stops.
#include "chip/chip.h"
#include "cpu_test_support.h"

using namespace sim;

namespace unit_test {
namespace {

constexpr uint16_t external_handler = 0x300;
constexpr uint16_t timer_handler = 0x340;

Cpu cpu_with_handlers(std::initializer_list<uint8_t> code) {
    Cpu cpu = cpu_with_code(code);
    place(cpu, external_interrupt_vector, {0x03, 0x00});
    place(cpu, timer_vector, {0x03, 0x40});
    place(cpu, external_handler, {0x80});  // RTI
    place(cpu, timer_handler, {0x80});     // RTI
    return cpu;
}

TEST(CpuExternalInterrupt, AFallingEdgeWaitsForIAndIsServedOnce) {
    Cpu cpu = cpu_with_handlers({0x9D, 0x9A, 0x9D, 0x9D});  // NOP CLI NOP NOP
    cpu.cc = E | I;
    cpu_set_irq_pin(cpu, false);
    EXPECT_EQ(cpu_step(cpu), StepOutcome::executed);  // masked: NOP runs
    EXPECT_EQ(cpu_step(cpu), StepOutcome::executed);  // CLI
    EXPECT_EQ(cpu_step(cpu), StepOutcome::interrupt_entered);
    EXPECT_EQ(cpu.pc, external_handler);
    EXPECT_EQ(cpu.cc, E | I);
    EXPECT_EQ(cpu.sp, 0x7A);
    EXPECT_EQ(cpu.memory[0x7F], 0x02);  // PCL of the next instruction
    EXPECT_EQ(cpu.memory[0x7B], E);     // CC with I clear
    EXPECT_EQ(cpu.cycles, 2u + 2u + 11u);
    cpu_step(cpu);  // RTI
    EXPECT_EQ(cpu.pc, 0x102);
    // The pin is still low, but without a new edge nothing more happens.
    EXPECT_EQ(cpu_step(cpu), StepOutcome::executed);
    EXPECT_EQ(cpu.pc, 0x103);
}

TEST(CpuExternalInterrupt, RaisingThePinDoesNotInterrupt) {
    Cpu cpu = cpu_with_handlers({0x9D});
    cpu.irq_pin_high = false;
    cpu_set_irq_pin(cpu, true);
    EXPECT_EQ(cpu_step(cpu), StepOutcome::executed);
}

TEST(CpuTimer, CountsCyclesThroughThePrescalerAndRequestsAtZero) {
    struct Case {
        const char* name;
        uint8_t control;  // TCR written before the run
        uint8_t count;    // TDR
        int nops;         // 2 cycles each
        uint8_t count_after;
        bool requested;
    };
    const Case cases[] = {
        {"divide by 1, 3 -> 0 after 3 cycles", 0x00, 3, 2, 0xFF, true},
        {"divide by 1, 5 not yet", 0x00, 5, 2, 1, false},
        {"divide by 4", 0x02, 2, 4, 0x00, true},
        {"divide by 128", 0x07, 1, 63, 1, false},
        {"divide by 128 reached", 0x07, 1, 64, 0, true},
        {"from zero takes 256 counts", 0x00, 0, 2, 0xFC, false},
        {"stopped when counting the timer pin", tcr_external_input, 1, 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cpu cpu = cpu_with_code({});
        for (int i = 0; i < c.nops; ++i) cpu.memory[origin + i] = 0x9D;
        cpu.cc = E | I;
        cpu_store_by_unit(cpu, timer_control, c.control);
        cpu_store_by_unit(cpu, timer_data, c.count);
        for (int i = 0; i < c.nops; ++i) cpu_step(cpu);
        EXPECT_EQ(cpu.memory[timer_data], c.count_after);
        EXPECT_EQ((cpu.memory[timer_control] & tcr_request) != 0, c.requested);
    }
}

TEST(CpuTimer, PrescalerClearResetsTheCountAndReadsZero) {
    Cpu cpu = cpu_with_code({0x9D, 0x9D, 0x9D});
    cpu.cc = E | I;
    cpu_store_by_unit(cpu, timer_control, 0x02);  // divide by 4
    cpu_store_by_unit(cpu, timer_data, 9);
    cpu_step(cpu);  // 2 cycles into the prescaler
    cpu_store_by_unit(cpu, timer_control, 0x02 | tcr_prescaler_clear);
    EXPECT_EQ(cpu.memory[timer_control], 0x02);
    cpu_step(cpu);  // 2 cycles: no count yet
    EXPECT_EQ(cpu.memory[timer_data], 9);
    cpu_step(cpu);  // 4 cycles: one count
    EXPECT_EQ(cpu.memory[timer_data], 8);
}

TEST(CpuTimer, UnmaskedRequestInterruptsUntilTheProgramClearsIt) {
    Cpu cpu = cpu_with_handlers({0x9D, 0x9D, 0x9D});
    place(cpu, timer_handler, {0x1F, 0x09, 0x80});  // BCLR 7,<TCR; RTI
    cpu_store_by_unit(cpu, timer_control, 0x00);    // unmasked, divide by 1
    cpu_store_by_unit(cpu, timer_data, 1);
    EXPECT_EQ(cpu_step(cpu), StepOutcome::executed);  // reaches zero
    EXPECT_EQ(cpu_step(cpu), StepOutcome::interrupt_entered);
    EXPECT_EQ(cpu.pc, timer_handler);
    cpu_step(cpu);  // BCLR clears TIR
    cpu_step(cpu);  // RTI
    EXPECT_EQ(cpu.pc, 0x101);
    EXPECT_EQ(cpu_step(cpu), StepOutcome::executed);
}

TEST(CpuTimer, MaskedRequestDoesNotInterrupt) {
    Cpu cpu = cpu_with_handlers({0x9D, 0x9D});
    cpu_store_by_unit(cpu, timer_control, tcr_mask);
    cpu_store_by_unit(cpu, timer_data, 1);
    cpu_step(cpu);
    EXPECT_TRUE(cpu.memory[timer_control] & tcr_request);
    EXPECT_EQ(cpu_step(cpu), StepOutcome::executed);
}

TEST(CpuInterrupts, ExternalComesBeforeTimer) {
    Cpu cpu = cpu_with_handlers({0x9D});
    cpu_store_by_unit(cpu, timer_control, tcr_request);  // pending, unmasked
    cpu_set_irq_pin(cpu, false);
    EXPECT_EQ(cpu_step(cpu), StepOutcome::interrupt_entered);
    EXPECT_EQ(cpu.pc, external_handler);
    cpu_step(cpu);  // RTI back to 0x100 with I clear again
    EXPECT_EQ(cpu_step(cpu), StepOutcome::interrupt_entered);
    EXPECT_EQ(cpu.pc, timer_handler);
}

TEST(CpuRun, StopsAtLimitsBreakpointsAndOpcodesOutsideTheTable) {
    // 100: NOP; 101: NOP; 102: BRA 100 ... and an opcode outside at 110.
    Cpu cpu = cpu_with_code({0x9D, 0x9D, 0x20, 0xFC});
    const uint16_t breakpoints[] = {0x102, 0x7FF};
    RunResult result = cpu_run(cpu, {UINT64_MAX, UINT64_MAX, breakpoints, 2, -1});
    EXPECT_EQ(result.stop, RunStop::breakpoint);
    EXPECT_EQ(result.breakpoint_index, 0);
    EXPECT_EQ(cpu.pc, 0x102);
    // Going on from the breakpoint passes it once.
    result = cpu_run(cpu, {UINT64_MAX, UINT64_MAX, breakpoints, 2, 0x102});
    EXPECT_EQ(result.stop, RunStop::breakpoint);
    EXPECT_EQ(cpu.steps, 5u);

    result = cpu_run(cpu, {cpu.steps + 4, UINT64_MAX, nullptr, 0, -1});
    EXPECT_EQ(result.stop, RunStop::step_limit);
    EXPECT_EQ(cpu.steps, 9u);
    result = cpu_run(cpu, {UINT64_MAX, cpu.cycles + 7, nullptr, 0, -1});
    EXPECT_EQ(result.stop, RunStop::cycle_limit);
    EXPECT_GE(cpu.cycles, 7u);

    place(cpu, 0x100, {0x42});
    cpu.pc = 0x100;
    result = cpu_run(cpu, {UINT64_MAX, UINT64_MAX, nullptr, 0, -1});
    EXPECT_EQ(result.stop, RunStop::illegal_opcode);
    EXPECT_EQ(cpu.pc, 0x100);
}

}  // namespace
}  // namespace unit_test
