// The stop rule of quillmor-unit's runs, the lines that report the stop,
// and the RAM fill.
#include "firmware_test/run_verdict.h"

#include <random>

#include "base/hex.h"
#include "firmware_test/run_expectations.h"
#include "unit/monitor_text.h"

namespace sim {

namespace {

std::string count_text(uint64_t count, const char* unit) {
    return std::to_string(count) + " " + unit;
}

// The next number of the splitmix64 sequence: fixed, so that a seed gives
// the same fill everywhere.
uint64_t next_random(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

bool stop_asked(const StopRequest& request, RunEnd end, const std::string& reason) {
    for (const std::string& word : request.expected) {
        if (stop_reason_matches(word, reason)) return true;
    }
    const bool goals = request.until || request.halt || request.write || request.exit;
    switch (end) {
        case RunEnd::until:
            return request.until;
        case RunEnd::halt:
            return request.halt;
        case RunEnd::write:
            return request.write;
        case RunEnd::exit:
            return request.exit;
        case RunEnd::steps:
            return request.steps && !goals;
        case RunEnd::cycles:
            return request.cycles && !goals;
        case RunEnd::illegal_opcode:
            return false;
    }
    return false;
}

std::string stop_line(RunEnd end, const std::string& reason, const Cpu& cpu, const RunNames& names,
                      uint64_t limit, const RunChecks& checks) {
    const std::string where = address_with_name(names, cpu.pc);
    if (reason == "LIMIT") {
        return "reached the limit of " + count_text(limit, "instructions") + " at " + where;
    }
    if (end == RunEnd::write) {
        std::string value;
        append_hex(value, checks.written_value, 2);
        return "stopped by WRITE of " + value + " to " +
               address_with_name(names, static_cast<uint16_t>(checks.write_address)) + " by " +
               address_with_name(names, checks.writer_pc) + ", at " + where;
    }
    if (end == RunEnd::exit) {
        std::string value;
        append_hex(value, checks.exit_value, 2);
        return "stopped by EXIT with code " + value + " written to " +
               address_with_name(names, static_cast<uint16_t>(checks.exit_address)) + " by " +
               address_with_name(names, checks.exit_pc) + ", at " + where;
    }
    return "stopped by " + reason + " at " + where;
}

std::string exit_code_failure(RunEnd end, const RunChecks& checks, const RunNames& names) {
    if (end != RunEnd::exit || checks.exit_value == 0) return "";
    std::string value;
    append_hex(value, checks.exit_value, 2);
    return "the program's exit code is " + value + ", written to " +
           address_with_name(names, static_cast<uint16_t>(checks.exit_address)) + " by " +
           address_with_name(names, checks.exit_pc);
}

std::string stop_failure_line(const StopRequest& request, RunEnd end, const std::string& reason,
                              const Cpu& cpu, const RunNames& names, const RunChecks& checks) {
    const bool ran_out = end == RunEnd::steps || end == RunEnd::cycles;
    if (ran_out && !request.goals.empty()) {
        std::string goals;
        for (const std::string& goal : request.goals) goals += (goals.empty() ? "" : " or ") + goal;
        const std::string bound =
            end == RunEnd::cycles
                ? count_text(cpu.cycles, "cycles")
                : count_text(cpu.steps, reason == "LIMIT" ? "instructions (the limit)" : "steps");
        return goals + " not reached in " + bound + ", at " + address_with_name(names, cpu.pc);
    }
    return stop_line(end, reason, cpu, names, request.limit, checks);
}

std::string listing_mismatch_warning(const Profile& profile, const std::string& listing,
                                     const Cpu& cpu, const std::string& listing_file) {
    for (size_t at = 0; at < listing.size();) {
        size_t end = listing.find('\n', at);
        if (end == std::string::npos) end = listing.size();
        const std::string line = listing.substr(at, end - at);
        at = end + 1;
        // "AAAA BBBBBB ...": an address, then the bytes up to the next blank.
        uint64_t address = 0;
        if (line.size() < 7 || line[4] != ' ' ||
            !parse_prefixed_hex(line.substr(0, 4), 4, address) || address > address_mask ||
            profile.count[address] == 0) {
            continue;
        }
        const size_t bytes_end = line.find(' ', 5);
        const std::string bytes =
            line.substr(5, bytes_end == std::string::npos ? std::string::npos : bytes_end - 5);
        if (bytes.empty() || bytes.size() % 2 != 0) continue;
        std::string image;
        for (size_t k = 0; k < bytes.size() / 2; ++k) {
            append_hex(image, cpu.memory[(address + k) & address_mask], 2);
        }
        uint64_t ignored = 0;
        if (!parse_prefixed_hex(bytes, 16, ignored)) continue;
        if (image != bytes) {
            std::string where;
            append_hex(where, static_cast<uint32_t>(address), 3);
            return "the listing " + listing_file + " does not match the image at " + where +
                   " (listing " + bytes + ", image " + image +
                   "): is it the listing of another program?";
        }
    }
    return "";
}

std::string stimulus_left_warning(const Stimulus& stimulus, const std::string& file) {
    if (stimulus.next >= stimulus.events.size()) return "";
    const size_t left = stimulus.events.size() - stimulus.next;
    const StimulusEvent& first = stimulus.events[stimulus.next];
    return std::to_string(left) + " event" + (left == 1 ? "" : "s") + " of " + file +
           " never reached, from line " + std::to_string(first.line) + " (cycle " +
           std::to_string(first.cycle) + "): the run ended before";
}

bool parse_ram_fill(const std::string& text, RamFill& fill) {
    fill = {};
    fill.given = true;
    uint64_t value = 0;
    if (text == "random") {
        fill.random = true;
        fill.seed = std::random_device{}() % 1'000'000'000;
        return true;
    }
    if (text.rfind("random:", 0) == 0) {
        const std::string seed = text.substr(7);
        if (seed.empty() || seed.size() > 19 ||
            seed.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        fill.random = true;
        fill.seed = std::stoull(seed);
        return true;
    }
    if (!parse_prefixed_hex(text, 2, value)) return false;
    fill.value = static_cast<uint8_t>(value);
    return true;
}

void fill_ram(Cpu& cpu, const RamFill& fill) {
    if (!fill.given) return;
    uint64_t state = fill.seed;
    for (uint16_t address = ram_start; address <= ram_end; ++address) {
        cpu.memory[address] = fill.random ? static_cast<uint8_t>(next_random(state)) : fill.value;
    }
}

}  // namespace sim
