#include "serial/serial_port.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "serial_test_support.h"

namespace {

using serial_test::SerialTest;

constexpr const char* missing_device = "/nonexistent/quillmor-tty";

struct MappingCase {
    const char* port;
    const char* variable;  // the QUILLMOR_COMn to set, or nullptr
    const char* setting;
    SerialOpenResult result;
};

TEST_F(SerialTest, PortNamesMapThroughTheEnvironment) {
    const MappingCase cases[] = {
        {"COM1", nullptr, nullptr, SerialOpenResult::opened},
        {"COM1", "QUILLMOR_COM1", "", SerialOpenResult::opened},
        {"COM1", "QUILLMOR_COM1", "sim", SerialOpenResult::opened},
        {"com2", nullptr, nullptr, SerialOpenResult::opened},
        {"COM9", nullptr, nullptr, SerialOpenResult::opened},
        {"COM1", "QUILLMOR_COM1", missing_device, SerialOpenResult::unavailable},
        {"COM3", "QUILLMOR_COM3", missing_device, SerialOpenResult::unavailable},
        // Another port's setting does not apply.
        {"COM1", "QUILLMOR_COM2", missing_device, SerialOpenResult::opened},
        {"COM0", nullptr, nullptr, SerialOpenResult::unavailable},
        {"COM10", nullptr, nullptr, SerialOpenResult::unavailable},
        {"LPT1", nullptr, nullptr, SerialOpenResult::unavailable},
        {"", nullptr, nullptr, SerialOpenResult::unavailable},
    };
    for (const MappingCase& c : cases) {
        serial_test::clear_port_settings();
        if (c.variable != nullptr) setenv(c.variable, c.setting, 1);
        const std::string label = std::string(c.port) + " " + (c.variable ? c.variable : "") + "=" +
                                  (c.setting ? c.setting : "");
        EXPECT_EQ(serial_open(c.port, "9600"), c.result) << label;
        EXPECT_EQ(serial_is_open(), c.result == SerialOpenResult::opened) << label;
        // Only the simulated unit runs without a descriptor.
        if (serial_is_open()) {
            EXPECT_EQ(serial_descriptor(), -1) << label;
        }
        serial_close();
    }
}

struct SpeedCase {
    const char* text;
    SerialOpenResult result;
};

TEST_F(SerialTest, OnlyStandardRatesOpen) {
    const SpeedCase cases[] = {
        {"9600", SerialOpenResult::opened},
        {"50", SerialOpenResult::opened},
        {"115200", SerialOpenResult::opened},
        {"9601", SerialOpenResult::link_error},
        {"0", SerialOpenResult::link_error},
        {"", SerialOpenResult::link_error},
        {"9600 ", SerialOpenResult::link_error},
        {" 9600", SerialOpenResult::link_error},
        {"+9600", SerialOpenResult::link_error},
        {"-9600", SerialOpenResult::link_error},
        {"9600,N,8,1", SerialOpenResult::link_error},
        {"4294977896", SerialOpenResult::link_error},  // 9600 past 2^32
    };
    for (const SpeedCase& c : cases) {
        EXPECT_EQ(serial_open("COM1", c.text), c.result) << '"' << c.text << '"';
        serial_close();
    }
}

TEST_F(SerialTest, ASecondOpenFailsAndLeavesTheFirstOpen) {
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    EXPECT_EQ(serial_open("COM2", "9600"), SerialOpenResult::link_error);
    EXPECT_TRUE(serial_is_open());
    EXPECT_TRUE(serial_write_byte('?'));
}

TEST_F(SerialTest, NoPortOpenRefusesEverything) {
    SerialEvent event{};
    EXPECT_FALSE(serial_is_open());
    EXPECT_FALSE(serial_write_byte('A'));
    EXPECT_FALSE(serial_set_break(true));
    serial_poll();
    EXPECT_FALSE(serial_take_event(event));
    EXPECT_EQ(serial_queued_events(), 0u);
    EXPECT_EQ(serial_descriptor(), -1);
    EXPECT_EQ(serial_next_event_microseconds(), UINT64_MAX);
}

TEST_F(SerialTest, CloseDiscardsQueuedEvents) {
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    serial_write_byte('?');  // not a command: the unit answers
    clock_wait_microseconds(100'000);
    serial_poll();
    ASSERT_GT(serial_queued_events(), 0u);
    serial_close();
    EXPECT_EQ(serial_queued_events(), 0u);
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    EXPECT_EQ(serial_queued_events(), 0u);
}

}  // namespace
