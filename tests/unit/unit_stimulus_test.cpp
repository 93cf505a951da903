// The monitor's runs with a stimulus: paced at one cycle a microsecond from
// the start of the run, again from the first line at each V R, given to a
// program already running from then on, kept over power-on, and not seen
// by a single step.
#include <gtest/gtest.h>

#include "chip/chip.h"
#include "chip/stimulus.h"
#include "link_support.h"

namespace unit_test {
namespace {

// 100 LDA <PORTA; 102 STA <$20; 104 BRA 100.
void load_copy_loop(TestLink& link) {
    const uint8_t code[] = {0xB6, 0x00, 0xB7, 0x20, 0x20, 0xFA};
    for (uint16_t i = 0; i < sizeof code; ++i) cpu_store_by_unit(link.unit.cpu, 0x100 + i, code[i]);
    link.unit.cpu.pc = 0x100;
}

Stimulus stimulus_of(const std::string& text) {
    Stimulus stimulus;
    StimulusError error{};
    EXPECT_TRUE(parse_stimulus(text, default_crystal_hz, stimulus, error)) << error.message;
    return stimulus;
}

TEST(UnitStimulus, ARunSeesTheStimulusTimedFromItsStart) {
    TestLink link;
    load_copy_loop(link);
    link.wait(1.0);  // the unit's clock is well past 0 when the run starts
    unit_set_stimulus(link.unit, stimulus_of("2ms PORTA 33\n"));
    EXPECT_EQ(link.send("VR"), "V\r\nEXEC [R]UN [S]TEP:R\r\nRUNNING FROM 100");
    link.wait(0.0019);
    EXPECT_EQ(link.unit.cpu.memory[0x20], 0xFF);
    link.wait(0.0002);
    EXPECT_EQ(link.unit.cpu.memory[0x20], 0x33);

    // Stopped and run again: the inputs go high and the stimulus starts over.
    link.short_break();
    link.send("RP100\r");
    link.send("VR");
    link.wait(0.001);
    EXPECT_EQ(link.unit.cpu.memory[0x20], 0xFF);
    link.wait(0.0011);
    EXPECT_EQ(link.unit.cpu.memory[0x20], 0x33);
}

TEST(UnitStimulus, AProgramAlreadyRunningGetsItFromNowOn) {
    TestLink link;
    load_copy_loop(link);
    // A first run, so that the one under test starts at a cycle well past 0.
    link.send("VR");
    link.wait(0.05);
    link.short_break();
    link.send("RP100\r");
    link.send("VR");
    link.wait(0.005);
    unit_set_stimulus(link.unit, stimulus_of("3ms PA0 0\n8ms PA1 0\n"));
    link.wait(0.002);  // 7 ms into the run; the 3 ms line is past and skipped
    EXPECT_EQ(cpu_input_levels(link.unit.cpu, 0), 0xFF);
    link.wait(0.002);
    EXPECT_EQ(cpu_input_levels(link.unit.cpu, 0), 0xFD);
}

TEST(UnitStimulus, PowerOnKeepsItAndClearingEndsIt) {
    TestLink link;
    unit_set_stimulus(link.unit, stimulus_of("1 PB0 0\n"));
    unit_reset_power_on(link.unit);
    ASSERT_TRUE(link.unit.has_stimulus);
    EXPECT_EQ(link.unit.stimulus.events.size(), 1u);
    unit_clear_stimulus(link.unit);
    EXPECT_FALSE(link.unit.has_stimulus);
    load_copy_loop(link);
    link.send("VR");
    link.wait(0.01);
    EXPECT_EQ(cpu_input_levels(link.unit.cpu, 1), 0xFF);
}

TEST(UnitStimulus, ASingleStepSeesNoneOfIt) {
    TestLink link;
    load_copy_loop(link);
    unit_set_stimulus(link.unit, stimulus_of("0 PORTA 00\n"));
    link.send("VS");
    EXPECT_EQ(link.unit.cpu.a, 0xFF);
    EXPECT_EQ(cpu_input_levels(link.unit.cpu, 0), 0xFF);
}

}  // namespace
}  // namespace unit_test
