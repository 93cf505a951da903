// The standard line speeds: the rates a speed text may name, each with the
// host's termios code for it.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string_view>

// A byte on the line: a start bit, 8 data bits and a stop bit.
constexpr uint64_t serial_bits_per_byte = 10;

// The time one byte takes on the line at `baud`, in nanoseconds.
constexpr uint64_t serial_byte_nanoseconds(uint32_t baud) {
    return serial_bits_per_byte * 1'000'000'000u / baud;
}

struct SerialRate {
    uint32_t baud;  // bits per second
    speed_t code;   // the termios constant (B9600 ...)
};

// The rate `speed_text` names ("9600"), or nullptr when the text is not a
// decimal number or not a standard rate of this host.
const SerialRate* serial_rate_of(std::string_view speed_text);
