// A test's side of the link to the simulated unit: sends bytes and break
// signals as the PC does, and collects what the unit sends back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "unit/sim_link.h"

using namespace sim;

namespace unit_test {

struct TestLink {
    Unit unit;

    TestLink() { unit_reset_power_on(unit); }

    // Everything the unit has sent since the last call.
    std::string take() {
        std::string text;
        uint8_t buffer[64];
        while (size_t count = unit_take_output(unit, buffer, sizeof buffer)) {
            text.append(reinterpret_cast<const char*>(buffer), count);
        }
        return text;
    }

    std::string send(const std::string& bytes) {
        for (char byte : bytes) unit_receive_byte(unit, static_cast<uint8_t>(byte));
        return take();
    }

    std::string send_byte(uint8_t byte) { return send(std::string(1, static_cast<char>(byte))); }

    // The PC's break signals (0.5 s each, 0.2 s apart for a long break);
    // each returns the unit's answer, which comes 0.3 s after the last one.
    std::string short_break() {
        hold_break(0.0, 0.5);
        return settle();
    }
    std::string long_break() {
        hold_break(0.0, 0.5);
        hold_break(0.2, 0.5);
        return settle();
    }

    // A break `after` seconds from now, `length` seconds long.
    void hold_break(double after, double length) {
        const double start = unit_time(unit) + after;
        unit_break_begin(unit, start);
        unit_break_end(unit, start + length);
    }

    std::string settle() {
        unit_advance_time(unit, 0.35);
        return take();
    }

    std::string wait(double seconds) {
        unit_advance_time(unit, seconds);
        return take();
    }
};

// An object stream as the assembler writes it: each block starts with an
// address record, data bytes 0x00 are escaped, and 0x00 0xFF ends it.
inline std::string object_stream(
    std::initializer_list<std::pair<uint16_t, std::vector<uint8_t>>> blocks) {
    std::string stream;
    for (const auto& [address, bytes] : blocks) {
        stream += '\0';
        stream += '\x01';
        stream += static_cast<char>(address >> 8);
        stream += static_cast<char>(address & 0xFF);
        for (uint8_t byte : bytes) {
            if (byte == 0) stream += '\0';
            stream += static_cast<char>(byte);
        }
    }
    stream += '\0';
    stream += '\xFF';
    return stream;
}

}  // namespace unit_test
