// Whether a run of `quillmor-unit run` ended where its test asked, and the
// lines that say where it ended. The stops a run asks for: --until,
// --until-halt and --until-write, or where none of them is given --steps and
// --cycles (which otherwise only bound the search); and every reason named
// by --expect STOP=REASON. The first stop reached decides: the run passes
// if it is one asked for, and fails with a line saying why otherwise, so
// that a program that runs into an illegal opcode or runs away until the
// limit fails unless the test expected it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chip/chip.h"
#include "chip/stimulus.h"
#include "firmware_test/profile.h"
#include "firmware_test/run_checks.h"
#include "firmware_test/run_names.h"
#include "firmware_test/run_stops.h"

namespace sim {

struct StopRequest {
    bool steps;  // --steps N given
    uint64_t step_count;
    bool cycles;  // --cycles N given
    uint64_t cycle_count;
    std::vector<std::string> goals;  // as given: "--until 140", "--until-halt"
    bool until;
    bool halt;
    bool write;
    bool exit;                          // --exit-code given
    std::vector<std::string> expected;  // the words of --expect STOP=...
    uint64_t limit;                     // the instructions a run without a bound may take
};

// Whether the stop `end` (the report's `reason`) is one asked for.
bool stop_asked(const StopRequest& request, RunEnd end, const std::string& reason);

// A run ended by its exit code (--exit-code) passes with 0; for another
// value, the line that says so: "the program's exit code is 03, written to
// 7F0 by 123". "" when the run did not end so or the code is 0.
std::string exit_code_failure(RunEnd end, const RunChecks& checks, const RunNames& names);

// Where the run ended, for the report's first line: "stopped by HALT at 105
// IDLE", "reached the limit of 10000000 instructions at 091".
// A stop by --until-write names the byte, the value and the writer:
// "stopped by WRITE of 04 to 010 TICKS by 095 TIMINT+2, at 097".
std::string stop_line(RunEnd end, const std::string& reason, const Cpu& cpu, const RunNames& names,
                      uint64_t limit, const RunChecks& checks);

// Why a stop not asked for fails the run: "--until 140 not reached in 5000
// steps", or the stop line.
std::string stop_failure_line(const StopRequest& request, RunEnd end, const std::string& reason,
                              const Cpu& cpu, const RunNames& names, const RunChecks& checks);

// --profile with --listing: a warning when the listing's bytes differ from
// the image's at an address that ran (the listing of another program), or "".
std::string listing_mismatch_warning(const Profile& profile, const std::string& listing,
                                     const Cpu& cpu, const std::string& listing_file);

// The stimulus events the run never reached, as a warning, or "".
std::string stimulus_left_warning(const Stimulus& stimulus, const std::string& file);

// --ram-fill: every RAM byte before the image is loaded.
struct RamFill {
    bool given = false;
    bool random = false;
    uint8_t value = 0;
    uint64_t seed = 0;
};
// HEX (00-FF), random (a seed of its own, reported) or random:SEED.
bool parse_ram_fill(const std::string& text, RamFill& fill);
// Fills RAM as `fill` says (nothing when not given). The same seed gives the
// same bytes on every host.
void fill_ram(Cpu& cpu, const RamFill& fill);

}  // namespace sim
