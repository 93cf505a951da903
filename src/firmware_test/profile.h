// Where a run's time goes: for each address, how often the instruction there
// was executed and the machine cycles it took (its count times its cycles in
// the decoding table), and the interrupts entered. Written as a table, or as
// the assembler's listing with the figures in front of the lines they belong to.
#pragma once

#include <cstdint>
#include <string>

#include "chip/memory_map.h"
#include "firmware_test/run_names.h"

namespace sim {

struct Profile {
    uint64_t count[address_space_size];
    uint64_t cycles[address_space_size];
    uint64_t irq_entries;
    uint64_t irq_cycles;
    uint64_t timer_entries;
    uint64_t timer_cycles;
};

inline void profile_count_instruction(Profile& profile, uint16_t pc, uint8_t cycles) {
    ++profile.count[pc];
    profile.cycles[pc] += cycles;
}

inline void profile_count_interrupt(Profile& profile, bool external, uint64_t cycles) {
    if (external) {
        ++profile.irq_entries;
        profile.irq_cycles += cycles;
    } else {
        ++profile.timer_entries;
        profile.timer_cycles += cycles;
    }
}

// A heading, then a line "AAAA  COUNT  CYCLES  NAME" for each executed
// address in order (NAME the label it belongs to, where the names give one),
// a line for each kind of interrupt entered, and the totals.
std::string profile_table(const Profile& profile, const RunNames& names);

// The listing (the assembler's, CR LF or LF line ends kept) with two columns
// in front of each line: the count and cycles of the instruction on it, blank
// where nothing was executed. An instruction's line is one that starts with
// its address in four hex digits and has its bytes after it. Executed
// addresses on no line of the listing and the interrupts follow the listing,
// then the totals.
std::string profile_listing(const Profile& profile, const std::string& listing);

}  // namespace sim
