// Serial port tests: each starts with no port open, no QUILLMOR_COMn set,
// the virtual clock at 0 and the simulated unit switched off; a PtyTest has
// a pseudo-terminal as COM1.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "serial/serial_port.h"
#include "serial/serial_sim.h"

namespace serial_test {

constexpr char first_port_digit = '1';
constexpr char last_port_digit = '9';

inline void clear_port_settings() {
    for (char digit = first_port_digit; digit <= last_port_digit; ++digit) {
        unsetenv((std::string("QUILLMOR_COM") + digit).c_str());
    }
}

class SerialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        serial_close();
        clear_port_settings();
        clock_use_virtual(true);
        serial_sim_power_off();
    }
    void TearDown() override {
        serial_close();
        clear_port_settings();
        serial_sim_power_off();
        clock_use_virtual(false);
    }
};

// A pseudo-terminal as COM1: the port opens its slave by name, the test
// plays the far end on the master. `slave`, when a test opens it, is closed
// with the master.
class PtyTest : public SerialTest {
  protected:
    int master = -1;
    int slave = -1;
    std::string slave_path;

    void SetUp() override {
        SerialTest::SetUp();
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        slave_path = ptsname(master);
        setenv("QUILLMOR_COM1", slave_path.c_str(), 1);
    }
    void TearDown() override {
        SerialTest::TearDown();
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
};

// Takes every queued event.
inline std::vector<SerialEvent> take_events() {
    std::vector<SerialEvent> events;
    SerialEvent event;
    while (serial_take_event(event)) events.push_back(event);
    return events;
}

// The bytes of error-free events, for comparing with expected text.
inline std::string text_of(const std::vector<SerialEvent>& events) {
    std::string text;
    for (const SerialEvent& event : events) {
        text +=
            event.error ? std::string("<error>") : std::string(1, static_cast<char>(event.byte));
    }
    return text;
}

}  // namespace serial_test
