// Random MC6805 programs for the differential runs against shc08, written
// as sdas6808 source. They use only what the unit and the HC08 share: every
// register is set at the start, data stays in RAM 0x10-0x5F, code below
// 0x800 from 0x100 on, branches go forward or round bounded loops, calls
// return, and the program ends at 0x700 on the byte 0x42 (outside the 6805
// table: the unit stops there; shc08 stops at a breakpoint).
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace unit_test {

constexpr uint16_t program_end = 0x700;
constexpr uint16_t data_first = 0x10;
constexpr uint16_t data_last = 0x5F;

std::string random_program(std::mt19937& random);

}  // namespace unit_test
