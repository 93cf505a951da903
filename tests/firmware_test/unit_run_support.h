// Running quillmor-unit (and quillmor-asm) from the tests of its runs: a
// folder of one's own, images in S1 records, the outcome of a command line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "tool_support.h"

namespace unit_test {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Two upper-case hex digits of the low byte of `value`.
std::string hex_byte(unsigned value);
// An S1 record: count, address, data, ones' complement checksum.
std::string s1(uint16_t address, const std::vector<uint8_t>& data);
// Code at 0x100 with the reset vector pointing at it, more blocks as given,
// and the S9 record.
std::string image_at_100(const std::vector<uint8_t>& code,
                         std::initializer_list<std::pair<uint16_t, std::vector<uint8_t>>> more = {});

class UnitRun : public testing::Test {
  protected:
    std::string folder = make_temp_folder("unit-run");

    std::string file(const std::string& name, const std::string& contents);
    // quillmor-unit with `arguments` (already quoted as they must be).
    Outcome unit(const std::string& arguments);
    // The last line of standard output: the report.
    static std::string report_of(const Outcome& outcome);
};

// A value change dump as read by the tests: each signal's changes in order.
struct VcdChange {
    uint64_t time;
    std::string value;  // "0", "1", or the bits of a vector
};
struct VcdRead {
    std::string timescale;  // without blanks: "1us"
    std::map<std::string, std::vector<VcdChange>> signals;  // by name
};
VcdRead read_vcd(const std::string& text);

}  // namespace unit_test
