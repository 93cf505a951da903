// The profile's table and the listing with its figures.
#include "firmware_test/profile.h"

#include <cstdio>

#include "base/hex.h"
#include "formats/listing_columns.h"

namespace sim {

namespace {

constexpr char heading[] = "ADDR       COUNT      CYCLES\n";
// The columns in front of a listing line, and their blank form.
constexpr char listing_heading[] = "      COUNT      CYCLES\n";
constexpr char blank_columns[] = "                         ";

std::string figures(uint64_t count, uint64_t cycles) {
    char text[64];
    std::snprintf(text, sizeof text, "%11llu %11llu  ", static_cast<unsigned long long>(count),
                  static_cast<unsigned long long>(cycles));
    return text;
}

std::string named_line(const char* name, uint64_t count, uint64_t cycles) {
    char text[64];
    std::snprintf(text, sizeof text, "%-4s %11llu %11llu\n", name,
                  static_cast<unsigned long long>(count), static_cast<unsigned long long>(cycles));
    return text;
}

std::string address_line(uint16_t address, uint64_t count, uint64_t cycles) {
    char name[8];
    std::snprintf(name, sizeof name, "%04X", address);
    return named_line(name, count, cycles);
}

std::string tail_lines(const Profile& profile) {
    std::string text;
    if (profile.irq_entries > 0) text += named_line("IRQ", profile.irq_entries, profile.irq_cycles);
    if (profile.timer_entries > 0) {
        text += named_line("TIMR", profile.timer_entries, profile.timer_cycles);
    }
    uint64_t count = profile.irq_entries + profile.timer_entries;
    uint64_t cycles = profile.irq_cycles + profile.timer_cycles;
    for (uint32_t address = 0; address < address_space_size; ++address) {
        count += profile.count[address];
        cycles += profile.cycles[address];
    }
    return text + named_line("ALL", count, cycles);
}

// The address an instruction's listing line starts with, or -1: four hex
// digits, a blank, and the instruction's bytes in the next column.
int32_t line_address(const std::string& line) {
    constexpr size_t address_end = listing_address_column + listing_address_digits;
    constexpr size_t code = listing_code_column;
    if (line.size() <= code || line[address_end] != ' ' ||
        !is_upper_hex_digit(static_cast<uint8_t>(line[code]))) {
        return -1;
    }
    for (size_t k = listing_address_column; k < address_end; ++k) {
        if (!is_upper_hex_digit(static_cast<uint8_t>(line[k]))) return -1;
    }
    const unsigned long address =
        std::stoul(line.substr(listing_address_column, listing_address_digits), nullptr, 16);
    return address < address_space_size ? static_cast<int32_t>(address) : -1;
}

}  // namespace

std::string profile_table(const Profile& profile, const RunNames& names) {
    std::string text = heading;
    for (uint16_t address = 0; address < address_space_size; ++address) {
        if (profile.count[address] == 0) continue;
        std::string line = address_line(address, profile.count[address], profile.cycles[address]);
        const std::string name = name_of_address(names, address);
        if (!name.empty()) line.insert(line.size() - 1, "  " + name);
        text += line;
    }
    return text + tail_lines(profile);
}

std::string profile_listing(const Profile& profile, const std::string& listing) {
    bool shown[address_space_size] = {};
    std::string text = listing_heading;
    for (size_t at = 0; at < listing.size();) {
        size_t end = listing.find('\n', at);
        end = end == std::string::npos ? listing.size() : end + 1;
        const std::string line = listing.substr(at, end - at);
        const int32_t address = line_address(line);
        if (address >= 0 && profile.count[address] > 0 && !shown[address]) {
            shown[address] = true;
            text += figures(profile.count[address], profile.cycles[address]) + line;
        } else {
            text += blank_columns + line;
        }
        at = end;
    }
    if (!listing.empty() && listing.back() != '\n') text += '\n';
    std::string rest;
    for (uint16_t address = 0; address < address_space_size; ++address) {
        if (profile.count[address] == 0 || shown[address]) continue;
        rest += address_line(address, profile.count[address], profile.cycles[address]);
    }
    if (!rest.empty()) {
        text += std::string("Executed at addresses on no line of the listing:\n") + heading + rest;
    }
    return text + tail_lines(profile);
}

}  // namespace sim
