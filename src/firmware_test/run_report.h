// The report lines of `quillmor-unit run`:
//   PC=ppp A=aa X=xx SP=ss CC=cc CYCLES=n STEPS=n STOP=reason
// and, for a dump, lines "aaa: hh hh ..." of up to 16 bytes.
#pragma once

#include <cstdint>
#include <string>

#include "chip/chip.h"
#include "firmware_test/run_stops.h"

namespace sim {

// STEPS (the step count given ran out), LIMIT (the default limit ran out),
// CYCLES, UNTIL, HALT, WRITE or ILLEGAL-OPCODE-xx.
std::string stop_reason_text(RunEnd end, bool steps_given, uint8_t opcode);
std::string state_line(const Cpu& cpu, const std::string& reason);
// Memory from `first` to `last` inclusive; each line ends with '\n'.
std::string dump_lines(const Cpu& cpu, uint16_t first, uint16_t last);

}  // namespace sim
