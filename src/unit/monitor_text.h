// The texts the unit sends: hex (base/hex.h) and decimal fields, the register line and
// the prompt. Every reply text starts on a new line.
#pragma once

#include <cstdint>
#include <string>

#include "base/hex.h"
#include "base/unit_protocol.h"
#include "chip/chip.h"

namespace sim {

constexpr char new_line[] = "\r\n";

// Decimal with at least `digits` digits, zero-padded.
void append_decimal(std::string& out, uint32_t value, int digits);
// CR LF, then "[P]=ppp A=aa X=xx C=cc S=ss".
void append_register_line(std::string& out, const Cpu& cpu);
// CR LF ':'.
void append_prompt(std::string& out);
// CR LF and a text.
void append_line(std::string& out, const char* text);

}  // namespace sim
