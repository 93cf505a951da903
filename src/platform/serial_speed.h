// The standard line speeds: the rates a speed text may name, each with the
// host's termios code for it.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string_view>

struct SerialRate {
    uint32_t baud;  // bits per second
    speed_t code;   // the termios constant (B9600 ...)
};

// The rate `speed_text` names ("9600"), or nullptr when the text is not a
// decimal number or not a standard rate of this host.
const SerialRate* serial_rate_of(std::string_view speed_text);
