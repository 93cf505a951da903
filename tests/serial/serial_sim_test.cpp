// The serial port to the simulated unit, on the virtual clock: what the unit
// answers, and when each byte crosses the modelled line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

}  // namespace
