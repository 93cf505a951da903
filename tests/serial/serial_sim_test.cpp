// The serial port to the simulated unit, on the virtual clock: what the unit
// answers, and when each byte crosses the modelled line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chip/decode_table.h"
#include "serial_test_support.h"
#include "unit/sim_link.h"
#include "unit/unit.h"

namespace {

using serial_test::SerialTest;
using serial_test::text_of;

constexpr double bits_per_byte = 10;
constexpr double microseconds_per_second = 1e6;
constexpr uint64_t break_length = 500'000;        // microseconds, as the link sends it
constexpr uint64_t break_pair_gap = 200'000;      // between the two breaks of a long one
constexpr uint64_t break_answer_delay = 300'000;  // the unit answers this long after
constexpr uint64_t unit_step_limit = 2'000;  // the unit's replies are stamped this late at most
constexpr uint64_t coarse_step = 100;
constexpr uint64_t fine_step = 1;
constexpr uint64_t reply_window = 100'000;
constexpr char escape = 0x1B;

double byte_microseconds(uint32_t baud) {
    return bits_per_byte * microseconds_per_second / baud;
}

struct Arrival {
    SerialEvent event;
    uint64_t time;  // the clock when the poll found it
};

// Moves the clock on by `span` in steps of `step`, polling after each.
std::vector<Arrival> run_for(uint64_t span, uint64_t step) {
    std::vector<Arrival> arrivals;
    for (uint64_t passed = 0; passed < span; passed += step) {
        clock_wait_microseconds(step);
        serial_poll();
        SerialEvent event;
        while (serial_take_event(event)) arrivals.push_back({event, clock_microseconds()});
    }
    return arrivals;
}

std::string text_of(const std::vector<Arrival>& arrivals) {
    std::vector<SerialEvent> events;
    for (const Arrival& arrival : arrivals) events.push_back(arrival.event);
    return text_of(events);
}

// A break of the link's length, polling along as the link's waits do.
void hold_break() {
    ASSERT_TRUE(serial_set_break(true));
    EXPECT_TRUE(run_for(break_length, coarse_step).empty());
    ASSERT_TRUE(serial_set_break(false));
}

// Types `keys` and returns everything the unit sends back meanwhile.
std::string exchange(const std::string& keys) {
    for (char key : keys) serial_write_byte(static_cast<uint8_t>(key));
    return text_of(run_for(reply_window, coarse_step));
}

void expect_byte_times_apart(const std::vector<Arrival>& arrivals, uint32_t baud) {
    for (size_t index = 1; index < arrivals.size(); ++index) {
        const double gap = static_cast<double>(arrivals[index].time - arrivals[index - 1].time);
        EXPECT_NEAR(gap, byte_microseconds(baud), 1.0) << baud << " baud, byte " << index;
    }
}

enum class BreakKind { short_break, long_break };

struct BreakCase {
    BreakKind kind;
    uint32_t baud;
    const char* speed;
    const char* answer_start;
};

TEST_F(SerialTest, BreakAnswersComeOneByteTimeApart) {
    const BreakCase cases[] = {
        {BreakKind::short_break, 9600, "9600", "\r\n[P]="},
        {BreakKind::long_break, 9600, "9600", "\r\nQUILLMOR"},
        {BreakKind::short_break, 115200, "115200", "\r\n[P]="},
        {BreakKind::long_break, 115200, "115200", "\r\nQUILLMOR"},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.speed + std::string(c.kind == BreakKind::long_break ? " long" : " short"));
        ASSERT_EQ(serial_open("COM1", c.speed), SerialOpenResult::opened);
        hold_break();
        if (c.kind == BreakKind::long_break) {
            EXPECT_TRUE(run_for(break_pair_gap, coarse_step).empty());
            hold_break();
        }
        const uint64_t released = clock_microseconds();
        const uint64_t quiet = break_answer_delay - coarse_step;
        EXPECT_TRUE(run_for(quiet, coarse_step).empty());
        const std::vector<Arrival> arrivals = run_for(reply_window, fine_step);
        const std::string text = text_of(arrivals);
        EXPECT_EQ(text.rfind(c.answer_start, 0), 0u) << text;
        ASSERT_GE(text.size(), 4u);
        EXPECT_EQ(text.substr(text.size() - 4), "\x81\r\n:");
        const double first = static_cast<double>(arrivals.front().time - released);
        const double earliest = break_answer_delay + byte_microseconds(c.baud);
        EXPECT_GE(first, earliest - 1);
        EXPECT_LE(first, earliest + unit_step_limit + 1);
        expect_byte_times_apart(arrivals, c.baud);
        serial_close();
        serial_sim_power_off();
    }
}

struct KeyCase {
    uint32_t baud;
    const char* speed;
};

TEST_F(SerialTest, AKeyReachesTheUnitAfterOneByteTime) {
    for (const KeyCase& c : {KeyCase{9600, "9600"}, KeyCase{1200, "1200"}}) {
        SCOPED_TRACE(c.speed);
        ASSERT_EQ(serial_open("COM1", c.speed), SerialOpenResult::opened);
        const uint64_t sent = clock_microseconds();
        const double byte_time = byte_microseconds(c.baud);
        ASSERT_TRUE(serial_write_byte('M'));
        EXPECT_EQ(clock_microseconds(), sent);  // the transmitter takes it at once

        const uint64_t arrival = sent + static_cast<uint64_t>(std::ceil(byte_time));
        clock_wait_microseconds(arrival - 1 - sent);
        serial_poll();
        EXPECT_EQ(serial_sim_unit().dialog, sim::Dialog::prompt);
        clock_wait_microseconds(1);
        serial_poll();
        EXPECT_EQ(serial_sim_unit().dialog, sim::Dialog::memory_address);
        // The unit's clock is the program's, from power-on at the open.
        EXPECT_DOUBLE_EQ(sim::unit_time(serial_sim_unit()) * microseconds_per_second,
                         static_cast<double>(arrival - sent));

        const std::vector<Arrival> arrivals = run_for(reply_window, fine_step);
        ASSERT_FALSE(arrivals.empty());
        EXPECT_EQ(text_of(arrivals), "M\r\nADR:");
        EXPECT_NEAR(static_cast<double>(arrivals.front().time - sent), 2 * byte_time, 1.0);
        expect_byte_times_apart(arrivals, c.baud);
        serial_close();
        serial_sim_power_off();
    }
}

TEST_F(SerialTest, WritesWaitOnlyBeyondTwoBytesOnTheirWay) {
    constexpr uint32_t baud = 9600;
    constexpr size_t held = 2;
    for (size_t count : {1u, 2u, 3u, 5u, 8u}) {
        ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
        const uint64_t start = clock_microseconds();
        for (size_t index = 0; index < count; ++index) ASSERT_TRUE(serial_write_byte('\r'));
        const double waited = static_cast<double>(clock_microseconds() - start);
        const double beyond = static_cast<double>(count > held ? count - held : 0);
        EXPECT_NEAR(waited, beyond * byte_microseconds(baud), 1.0) << count << " bytes";
        serial_close();
        serial_sim_power_off();
    }
}

TEST_F(SerialTest, NextEventIsTheNextByteOnTheLine) {
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    ASSERT_TRUE(serial_write_byte('M'));
    std::vector<Arrival> arrivals;
    size_t quiet_wakes = 0;
    const std::string reply = "M\r\nADR:";
    while (text_of(arrivals).size() < reply.size() && quiet_wakes < reply.size()) {
        const uint64_t now = clock_microseconds();
        const uint64_t next = serial_next_event_microseconds();
        ASSERT_GT(next, now);
        clock_wait_microseconds(next - now - 1);
        serial_poll();
        ASSERT_EQ(serial_queued_events(), 0u) << "a byte came before its announced time";
        clock_wait_microseconds(1);
        serial_poll();
        SerialEvent event;
        if (!serial_take_event(event)) {
            ++quiet_wakes;
            continue;
        }
        arrivals.push_back({event, clock_microseconds()});
        EXPECT_EQ(serial_queued_events(), 0u);
    }
    EXPECT_EQ(text_of(arrivals), reply);
    // One wake with nothing for the PC: the key reaching the unit.
    EXPECT_EQ(quiet_wakes, 1u);
    expect_byte_times_apart(arrivals, 9600);
    EXPECT_GT(serial_next_event_microseconds(), clock_microseconds());
}

TEST_F(SerialTest, TheUnitOutlivesAConnection) {
    const std::string set_memory = "M100\r5A\r" + std::string(1, escape);
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    EXPECT_NE(exchange(set_memory).find("101 00:"), std::string::npos);
    serial_close();
    clock_wait_microseconds(5 * reply_window);

    ASSERT_EQ(serial_open("COM1", "19200"), SerialOpenResult::opened);
    EXPECT_NE(exchange("M100\r").find("100 5A:"), std::string::npos);
    serial_close();

    // Switched off and on again, the memory is clear.
    ASSERT_TRUE(serial_sim_power_off());
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    EXPECT_FALSE(serial_sim_power_off());  // not while connected
    EXPECT_NE(exchange("M100\r").find("100 00:"), std::string::npos);
}

TEST_F(SerialTest, BytesSentWhileClosedReachNoOne) {
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    ASSERT_TRUE(serial_write_byte('H'));  // help: a long reply
    serial_close();
    clock_wait_microseconds(10 * reply_window);
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    EXPECT_EQ(exchange(""), "");
    EXPECT_EQ(sim::unit_pending_output(serial_sim_unit()), 0u);
}

// Waits as the link's terminal does, asleep until the line's next event,
// for `span` or until `wanted` has come: what came, when its first byte
// came, and how often the wait woke.
struct Waited {
    std::string text;
    uint64_t first_arrival = 0;
    int wakes = 0;
};

Waited wait_as_the_link_does(uint64_t span, const std::string& wanted = "") {
    const uint64_t end = clock_microseconds() + span;
    Waited waited;
    while (clock_microseconds() < end) {
        const uint64_t now = clock_microseconds();
        const uint64_t next = std::min(end, serial_next_event_microseconds());
        if (next > now) clock_wait_microseconds(next - now);
        ++waited.wakes;
        serial_poll();
        SerialEvent event;
        while (serial_take_event(event)) {
            if (waited.text.empty()) waited.first_arrival = clock_microseconds();
            waited.text.push_back(static_cast<char>(event.byte));
        }
        if (!wanted.empty() && waited.text.find(wanted) != std::string::npos) break;
    }
    return waited;
}

// Keys that put `code` at 080 with the memory dialog.
std::string code_at_080(const std::vector<std::string>& bytes) {
    std::string keys = "M080\r";
    for (const std::string& byte : bytes) keys += byte + "\r";
    return keys + std::string(1, escape);
}

// Starts the code at 080 (V R); true when the unit says it runs.
bool run_from_080(const std::vector<std::string>& bytes, const std::string& more_keys = "") {
    exchange(code_at_080(bytes) + more_keys);
    exchange("RP080\r");
    return exchange("VR").find("RUNNING FROM 080") != std::string::npos;
}

// The unit's machine cycles since its run started, against the microseconds
// of the clock since then (one cycle a microsecond).
void expect_unit_at_clock(const std::string& where) {
    const sim::Unit& unit = serial_sim_unit();
    const auto ran = static_cast<double>(unit.cpu.cycles - unit.run_start_cycles);
    const auto passed =
        static_cast<double>(static_cast<int64_t>(clock_microseconds()) - unit.run_start_time);
    EXPECT_NEAR(ran, passed, 12) << where;
}

TEST_F(SerialTest, AProgramThatOnlyLoopsLetsTheLinkSleep) {
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    ASSERT_TRUE(run_from_080({"20", "FE"}));  // HERE BRA HERE, interrupts masked
    const Waited waited = wait_as_the_link_does(10'000'000);
    EXPECT_EQ(waited.text, "");
    // A wake a second at most, where a look every few milliseconds made 1000.
    EXPECT_LE(waited.wakes, 11);
    expect_unit_at_clock("after 10 s");
    // A break stops it where the clock stands, and the unit answers as ever.
    hold_break();
    EXPECT_NE(text_of(run_for(break_answer_delay + reply_window, coarse_step)).find("[P]=080"),
              std::string::npos);
}

TEST_F(SerialTest, ABreakpointsReplyComesWhenTheProgramGetsThere) {
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    // 080 DECX, BNE 080, DECA, BNE 080, 086 NOP: 256 x 256 turns, about
    // 0.4 s, then breakpoint 1 at 086.
    ASSERT_TRUE(run_from_080({"5A", "26", "FD", "4A", "26", "FA", "9D"}, "B1086\r"));
    const Waited waited = wait_as_the_link_does(2'000'000, "BREAK 1");
    ASSERT_NE(waited.text.find("BREAK 1"), std::string::npos) << waited.text;
    // Asleep until the reply, then a wake for each of its bytes; a look
    // every few milliseconds made some 40 more.
    EXPECT_LE(waited.wakes, 2 + static_cast<int>(waited.text.size()));
    const sim::Unit& unit = serial_sim_unit();
    EXPECT_EQ(unit.cpu.pc, 0x086);
    const auto stop = static_cast<double>(unit.run_start_time) +
                      static_cast<double>(unit.cpu.cycles - unit.run_start_cycles);
    const auto first = static_cast<double>(waited.first_arrival);
    EXPECT_GE(first, stop + byte_microseconds(9600) - 1);
    EXPECT_LE(first, stop + unit_step_limit + byte_microseconds(9600) + 1);
}

TEST_F(SerialTest, WhatReachesARunningUnitFindsItWhereTheClockStands) {
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    ASSERT_TRUE(run_from_080({"3C", "10", "20", "FC"}));  // INC <$10, BRA 080
    wait_as_the_link_does(500'000);
    expect_unit_at_clock("after 0.5 s");
    serial_write_byte('X');  // ignored while the program runs
    wait_as_the_link_does(300'000);
    expect_unit_at_clock("after a key and 0.3 s more");
    ASSERT_TRUE(serial_set_break(true));
    expect_unit_at_clock("at the break");
    const sim::Unit& unit = serial_sim_unit();
    // Each turn of INC and BRA adds one at 010.
    const uint64_t turn = sim::decode_table[0x3C].cycles + sim::decode_table[0x20].cycles;
    EXPECT_EQ(unit.cpu.memory[0x10],
              static_cast<uint8_t>((unit.cpu.cycles - unit.run_start_cycles) / turn));
    ASSERT_TRUE(serial_set_break(false));
}

}  // namespace
