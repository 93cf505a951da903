// Serial port tests: each starts with no port open, no QUILLMOR_COMn set,
// the virtual clock at 0 and the simulated unit switched off.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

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
