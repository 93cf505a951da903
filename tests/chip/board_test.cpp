// The board around the chip: the levels its nodes give the chip's inputs
// (low wins where drivers meet, pull levels where nothing drives), the
// stimulus lines that build it (PRESS, RELEASE, CONNECT, OPEN, PULL) and
// the bits a SEND line drives, worked out by hand, and a wired run in the
// monitor's stretches, where an output reaches a connected input before
// the next instruction.
#include "chip/board.h"

#include <string>
#include <vector>

#include "chip/chip.h"
#include "chip/stimulus.h"
#include "cpu_test_support.h"

using namespace sim;

namespace unit_test {
namespace {

constexpr uint8_t pa0 = board_pin(0, 0);
constexpr uint8_t pb2 = board_pin(1, 2);
constexpr uint8_t pc1 = board_pin(2, 1);
constexpr uint8_t pc2 = board_pin(2, 2);

struct Link {
    uint8_t a, b;
};
struct Drive {
    uint8_t pin;
    bool high;
};
struct LevelCase {
    const char* what;
    uint8_t ddr_b;    // port B's directions (port A and C are inputs)
    uint8_t latch_b;  // port B's latch
    std::vector<Link> links;
    std::vector<Drive> drives;
    uint32_t pull_low;
    uint8_t port_c;  // the input levels port C reads then
    bool irq_high;
};

TEST(Board, NodesGiveTheirLevelToTheInputsLowWinning) {
    const uint32_t c1 = uint32_t{1} << pc1;
    const LevelCase cases[] = {
        {"nothing on the board: every input high", 0x00, 0x00, {}, {}, 0, 0xF, true},
        {"a pin pulled low on its own", 0x00, 0x00, {}, {}, c1, 0xD, true},
        {"a stimulus level beats the pull", 0x00, 0x00, {}, {{pc1, true}}, c1, 0xF, true},
        {"an output low reaches a connected input", 0x04, 0x00, {{pb2, pc1}}, {}, 0, 0xD, true},
        {"an output high reaches it too", 0x04, 0x04, {{pb2, pc1}}, {}, c1, 0xF, true},
        {"an input of the chip drives nothing: the node reads its pull", 0x00, 0x00,
         {{pb2, pc1}}, {}, 0, 0xF, true},
        {"a pull low on one pin of a node pulls the node", 0x00, 0x00, {{pb2, pc1}}, {},
         uint32_t{1} << pb2, 0xD, true},
        {"low wins over an output high: a level driven low", 0x04, 0x04, {{pb2, pc1}},
         {{pc1, false}}, 0, 0xD, true},
        {"a node of three: the low one wins for both inputs", 0x04, 0x00,
         {{pb2, pc1}, {pc1, pc2}}, {}, 0, 0x9, true},
        {"the interrupt pin on a node", 0x04, 0x00, {{pb2, board_irq_pin}}, {}, 0, 0xF, false},
        {"pins of other nodes keep their own", 0x04, 0x00, {{pb2, pc1}, {pa0, pc2}},
         {{pa0, true}}, 0, 0xD, true},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        Cpu cpu = cpu_with_code({});
        cpu_store_by_unit(cpu, port_b_direction, c.ddr_b);
        cpu_store_by_unit(cpu, port_b_data, c.latch_b);
        Board board;
        board.pull_low = c.pull_low;
        for (const Link& link : c.links) board_connect(board, link.a, link.b);
        for (const Drive& drive : c.drives) board_drive(board, drive.pin, drive.high);
        board_resolve(cpu, board);
        EXPECT_EQ(cpu_input_levels(cpu, 2), c.port_c);
        EXPECT_EQ(cpu_irq_pin_high(cpu), c.irq_high);
    }
}

// A pin the board has no say on keeps the level the run started with; one
// it had a say on goes back to its pull when the say ends.
TEST(Board, ResolvesOnlyThePinsItHasASayOn) {
    Cpu cpu = cpu_with_code({});
    cpu_set_irq_pin(cpu, false);  // held low from the start (--irq-pin 0)
    cpu_set_input_levels(cpu, 0, 0x0F);
    cpu_store_by_unit(cpu, port_b_direction, 0x04);
    Board board;
    board_connect(board, pb2, pc1);
    board_resolve(cpu, board);
    EXPECT_EQ(cpu_input_levels(cpu, 2), 0xD);
    EXPECT_FALSE(cpu_irq_pin_high(cpu));
    EXPECT_EQ(cpu_input_levels(cpu, 0), 0x0F);
    board_disconnect(board, pb2, pc1);
    board_resolve(cpu, board);
    EXPECT_EQ(cpu_input_levels(cpu, 2), 0xF);
}

struct LineCase {
    const char* text;
    std::vector<StimulusTarget> targets;
    std::vector<uint64_t> cycles;
    uint32_t pull_low;
    bool wired;
};

TEST(StimulusBoardLines, ConnectionsAndPullLevelsRead) {
    using T = StimulusTarget;
    const LineCase cases[] = {
        {"2ms PRESS PB2 PC1\n+50ms RELEASE PB2 PC1", {T::connect, T::disconnect}, {2000, 52000},
         0, true},
        {"10 connect PA0 IRQ\n20 open pa0 irq", {T::connect, T::disconnect}, {10, 20}, 0, true},
        {"10 CONNECT PB0 PC0\n10 CONNECT PC0 TIMER", {T::connect, T::connect}, {10, 10}, 0, true},
        // A PULL line holds for the whole run: an event at time 0 puts it on.
        {"PULL PC1 LOW\n5 PA0 0", {T::board, T::pin}, {0, 5}, uint32_t{1} << pc1, false},
        {"pull portc 0\nPULL PC2 HIGH", {T::board}, {0}, 0xBu << 16, false},
        {"PULL IRQ LOW  # a pull-down", {T::board}, {0}, uint32_t{1} << board_irq_pin, false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        Stimulus stimulus;
        StimulusError error{};
        ASSERT_TRUE(parse_stimulus(c.text, default_crystal_hz, stimulus, error)) << error.message;
        ASSERT_EQ(stimulus.events.size(), c.targets.size());
        for (size_t k = 0; k < c.targets.size(); ++k) {
            EXPECT_EQ(stimulus.events[k].target, c.targets[k]) << k;
            EXPECT_EQ(stimulus.events[k].cycle, c.cycles[k]) << k;
        }
        EXPECT_EQ(stimulus.pull_low, c.pull_low);
        EXPECT_EQ(stimulus.wired, c.wired);
    }
}

struct BadLine {
    const char* text;
    uint32_t line;
    const char* says;
};

TEST(StimulusBoardLines, NamesTheLineItCannotReadAndWhy) {
    const BadLine cases[] = {
        {"10 PRESS PB2", 1, "expected a time, PRESS and two pins"},
        {"10 PRESS PB2 PC1\n20 PRESS PC1 PB2", 2, "PC1 and PB2 are connected already"},
        {"10 RELEASE PB2 PC1", 1, "PB2 and PC1 are not connected"},
        {"10 PRESS PB2 PC1\n20 OPEN PB2 PC1\n30 OPEN PB2 PC1", 3, "are not connected"},
        {"10 PRESS PB2 PB2", 1, "a pin is not connected to itself"},
        {"10 PRESS PB2 PORTC", 1, "unknown pin 'PORTC'"},
        {"20 PA0 1\n10 PRESS PB2 PC1", 2, "time 10 comes before the previous line's 20"},
        {"PULL PC1", 1, "expected PULL, a pin or port and LOW or HIGH"},
        {"PULL PC1 UP", 1, "the pull level is LOW or HIGH, not 'UP'"},
        {"PULL PD1 LOW", 1, "unknown pin or port 'PD1'"},
        {"5ms PULL PC1 LOW", 1, "a PULL line has no time"},
        {"10 SEND PC0 1200", 1, "expected a time, SEND, a pin, a bit rate and the bytes"},
        {"10 SEND PORTC 1200 41", 1, "unknown pin 'PORTC'"},
        {"10 SEND PC0 0 41", 1, "the bit rate is 1 to 1000000"},
        {"10 SEND PC0 2000000 41", 1, "the bit rate is 1 to 1000000"},
        {"10 SEND PC0 1200 4", 1, "a quoted text or two hex digits, not '4'"},
        {"10 SEND PC0 1200 \"AT", 1, "a text has no closing quote"},
        {"10 SEND PC0 1200 \"A\\q\"", 1, "unknown escape \\q"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.text);
        Stimulus stimulus;
        StimulusError error{};
        EXPECT_FALSE(parse_stimulus(c.text, default_crystal_hz, stimulus, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
    }
}

// SEND at 1200 bit/s and a 1 MHz instruction clock: a bit every 833 1/3
// cycles, each edge rounded from the line's time on its own. 'A' (41) is
// 0 1000 0010 1 from the start bit on; 0D is 0 1011 0000 1.
TEST(StimulusBoardLines, SendDrivesEightDataBitsAFrameAtTheRate) {
    Stimulus stimulus;
    StimulusError error{};
    ASSERT_TRUE(parse_stimulus("5ms SEND PC0 1200 \"A\" $0D\n5ms PA0 0\n", default_crystal_hz,
                               stimulus, error))
        << error.message;
    std::vector<std::string> events;
    for (const StimulusEvent& event : stimulus.events) {
        events.push_back(std::to_string(event.cycle) + (event.bit == 0 && event.port == 0
                                                            ? "A"
                                                            : "C") +
                         std::to_string(event.value));
    }
    // Bit n at 5000 + round(n * 833.33); the PA0 line at 5000 after the
    // first bit, lines of one time in their order.
    const std::vector<std::string> expected = {
        "5000C0", "5000A0", "5833C1", "6667C0", "7500C0", "8333C0", "9167C0", "10000C0",
        "10833C1", "11667C0", "12500C1",
        "13333C0", "14167C1", "15000C0", "15833C1", "16667C1", "17500C0", "18333C0",
        "19167C0", "20000C0", "20833C1"};
    EXPECT_EQ(events, expected);
}

// The monitor's run of a wired stimulus: a loopback from PB0 to PC0. The
// program writes PB0 and reads PC0 back at once; with the wire the read
// sees what was written, without it the pulled-up input reads high.
TEST(StimulusBoardLines, AWiredRunCarriesAnOutputToItsConnectedInput) {
    for (const bool wired : {true, false}) {
        SCOPED_TRACE(wired);
        Cpu cpu = cpu_with_code({0xA6, 0x01,    // 100 LDA #1
                                 0xB7, 0x05,    // 102 STA <DDRB: PB0 an output
                                 0x3F, 0x01,    // 104 CLR <PORTB: PB0 low
                                 0xB6, 0x02,    // 106 LDA <PORTC
                                 0xB7, 0x20,    // 108 STA <$20
                                 0x20, 0xFE});  // 10A BRA *
        Stimulus stimulus;
        StimulusError error{};
        ASSERT_TRUE(parse_stimulus(wired ? "0 CONNECT PB0 PC0\n" : "0 PA0 1\n",
                                   default_crystal_hz, stimulus, error));
        stimulus_run(cpu, {UINT64_MAX, 100, nullptr, 0, -1}, stimulus);
        EXPECT_EQ(cpu.memory[0x20] & 0x0F, wired ? 0x0E : 0x0F);
    }
}

}  // namespace
}  // namespace unit_test
