// An address or byte of the chip as the disassembler's messages write it:
// at least three upper-case hexadecimal digits ("07F", "800"), more where
// the value needs them, so that an address past the chip reads as it is.
// A byte is its last two (hex3(value).substr(1)).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline std::string hex3(uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "%03X", value);
    return text;
}
