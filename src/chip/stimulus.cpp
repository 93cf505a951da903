// Reading a stimulus file, and applying its events to the CPU's pins.
#include "chip/stimulus.h"

#include <cstdint>
#include <string_view>

#include "base/ascii.h"
#include "base/hex.h"
#include "chip/chip.h"

namespace sim {

namespace {

// Far beyond any run, and small enough that sums and conversions stay exact.
constexpr uint64_t largest_time = 1'000'000'000'000'000ULL;
constexpr size_t largest_digits = 19;

bool same_ignoring_case(std::string_view text, std::string_view upper_text) {
    if (text.size() != upper_text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (ascii_upper(text[i]) != upper_text[i]) return false;
    }
    return true;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The words of a line before its comment.
std::vector<std::string_view> words_of(std::string_view line) {
    const size_t comment = line.find('#');
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

struct Time {
    bool relative;
    uint64_t cycles;
};

// Digits with an optional fraction, then an optional unit. A bare count is
// in cycles and has no fraction. Rounds to the nearest cycle.
bool parse_time(std::string_view text, uint64_t instruction_hz, Time& time, std::string& why) {
    why = "bad time '" + std::string(text) + "' (cycles, or a number with us, ms or s)";
    time.relative = !text.empty() && text[0] == '+';
    if (time.relative) text.remove_prefix(1);
    size_t i = 0;
    uint64_t mantissa = 0;
    uint64_t scale = 1;  // 10 to the number of fraction digits
    size_t digits = 0;
    bool fraction = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !fraction) {
            fraction = true;
            continue;
        }
        if (!is_digit(c)) break;
        if (++digits > largest_digits) {
            why = "time '" + std::string(text) + "' is too large";
            return false;
        }
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        if (fraction) scale *= 10;
    }
    if (digits == 0) return false;
    const std::string_view unit = text.substr(i);
    uint64_t per_second = 0;  // the unit's share of a second, or 0 for cycles
    if (unit.empty()) {
        if (fraction) return false;
    } else if (same_ignoring_case(unit, "US")) {
        per_second = 1'000'000;
    } else if (same_ignoring_case(unit, "MS")) {
        per_second = 1'000;
    } else if (same_ignoring_case(unit, "S")) {
        per_second = 1;
    } else {
        return false;
    }
    if (per_second != 0 && instruction_hz == 0) {
        why = "a clock under 4 Hz cannot time '" + std::string(text) + "'";
        return false;
    }
    if (per_second == 0) {
        time.cycles = mantissa;
    } else {
        // cycles = mantissa / scale / per_second * instruction_hz, rounded.
        const auto numerator = static_cast<unsigned __int128>(mantissa) * instruction_hz;
        const auto denominator = static_cast<unsigned __int128>(scale) * per_second;
        const unsigned __int128 cycles = (numerator + denominator / 2) / denominator;
        if (cycles > largest_time) {
            why = "time '" + std::string(text) + "' is too large";
            return false;
        }
        time.cycles = static_cast<uint64_t>(cycles);
    }
    if (time.cycles > largest_time) {
        why = "time '" + std::string(text) + "' is too large";
        return false;
    }
    return true;
}

// PA0-PA7, PB0-PB7, PC0-PC3, PORTA-PORTC, IRQ, TIMER.
bool parse_target(std::string_view text, StimulusEvent& event) {
    event.port = 0;
    event.bit = 0;
    if (same_ignoring_case(text, "IRQ")) {
        event.target = StimulusTarget::irq_pin;
        return true;
    }
    if (same_ignoring_case(text, "TIMER")) {
        event.target = StimulusTarget::timer_pin;
        return true;
    }
    if (text.size() == 5 && same_ignoring_case(text.substr(0, 4), "PORT")) {
        const char letter = ascii_upper(text[4]);
        if (letter < 'A' || letter > 'C') return false;
        event.target = StimulusTarget::port;
        event.port = static_cast<uint8_t>(letter - 'A');
        return true;
    }
    if (text.size() == 3 && ascii_upper(text[0]) == 'P' && is_digit(text[2])) {
        const char letter = ascii_upper(text[1]);
        if (letter < 'A' || letter > 'C') return false;
        const auto port = static_cast<uint8_t>(letter - 'A');
        const auto bit = static_cast<uint8_t>(text[2] - '0');
        if (bit > 7 || !(port_pin_mask[port] & (1u << bit))) return false;
        event.target = StimulusTarget::pin;
        event.port = port;
        event.bit = bit;
        return true;
    }
    return false;
}

bool parse_value(std::string_view text, std::string_view target, StimulusEvent& event,
                 std::string& why) {
    if (event.target != StimulusTarget::port) {
        why = "the level of " + std::string(target) + " must be 0 or 1, not '" + std::string(text) +
              "'";
        if (text != "0" && text != "1") return false;
        event.value = text == "1" ? 1 : 0;
        return true;
    }
    const uint8_t pins = port_pin_mask[event.port];
    why = "the levels of " + std::string(target) + " must be hex " +
          (pins == 0xFF ? "00 to FF" : "0 to F") + ", not '" + std::string(text) + "'";
    std::string_view digits = text;
    if (!digits.empty() && digits[0] == '$') digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 2) return false;
    unsigned value = 0;
    for (const char c : digits) {
        const int digit = hex_value(static_cast<uint8_t>(c));
        if (digit < 0) return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    if (value & ~static_cast<unsigned>(pins)) return false;
    event.value = static_cast<uint8_t>(value);
    return true;
}

bool parse_line(std::string_view line, uint64_t instruction_hz, uint64_t previous,
                StimulusEvent& event, bool& empty, std::string& why) {
    const std::vector<std::string_view> words = words_of(line);
    empty = words.empty();
    if (empty) return true;
    if (words.size() != 3) {
        why = "expected a time, a pin or port and a level, as in '1000 PA0 0'";
        return false;
    }
    Time time{};
    if (!parse_time(words[0], instruction_hz, time, why)) return false;
    if (!parse_target(words[1], event)) {
        why = "unknown pin or port '" + std::string(words[1]) +
              "' (PA0-PA7, PB0-PB7, PC0-PC3, PORTA, PORTB, PORTC, IRQ, TIMER)";
        return false;
    }
    if (!parse_value(words[2], words[1], event, why)) return false;
    if (time.relative) {
        if (time.cycles > largest_time - previous) {
            why = "time '" + std::string(words[0]) + "' is too large";
            return false;
        }
        event.cycle = previous + time.cycles;
    } else {
        if (time.cycles < previous) {
            why = "time " + std::to_string(time.cycles) + " comes before the previous line's " +
                  std::to_string(previous) + " cycles";
            return false;
        }
        event.cycle = time.cycles;
    }
    return true;
}

void apply(Cpu& cpu, const StimulusEvent& event) {
    switch (event.target) {
        case StimulusTarget::pin: {
            const auto mask = static_cast<uint8_t>(1u << event.bit);
            const uint8_t levels = cpu_input_levels(cpu, event.port);
            cpu_set_input_levels(
                cpu, event.port,
                event.value ? levels | mask : levels & static_cast<uint8_t>(~mask));
            return;
        }
        case StimulusTarget::port:
            cpu_set_input_levels(cpu, event.port, event.value);
            return;
        case StimulusTarget::irq_pin:
            cpu_set_irq_pin(cpu, event.value != 0);
            return;
        case StimulusTarget::timer_pin:
            cpu_set_timer_pin(cpu, event.value != 0);
            return;
    }
}

}  // namespace

bool parse_stimulus(const std::string& text, uint64_t crystal_hz, Stimulus& stimulus,
                    StimulusError& error) {
    stimulus = Stimulus{};
    const uint64_t instruction_hz = crystal_hz / crystal_cycles_per_instruction_cycle;
    const std::string_view whole = text;
    uint64_t previous = 0;
    uint32_t line_number = 0;
    size_t start = 0;
    while (start < whole.size()) {
        size_t end = whole.find('\n', start);
        if (end == std::string_view::npos) end = whole.size();
        ++line_number;
        StimulusEvent event{};
        event.line = line_number;
        bool empty = false;
        std::string why;
        if (!parse_line(whole.substr(start, end - start), instruction_hz, previous, event, empty,
                        why)) {
            stimulus = Stimulus{};
            error = {line_number, why};
            return false;
        }
        if (!empty) {
            stimulus.events.push_back(event);
            previous = event.cycle;
        }
        start = end + 1;
    }
    return true;
}

bool parse_run_time(const std::string& text, uint64_t crystal_hz, uint64_t& cycles,
                    std::string& why) {
    Time time{};
    if (!parse_time(text, crystal_hz / crystal_cycles_per_instruction_cycle, time, why)) {
        return false;
    }
    if (time.relative) {
        why = "bad time '" + text + "' (cycles, or a number with us, ms or s)";
        return false;
    }
    cycles = time.cycles;
    return true;
}

void stimulus_apply_due(Cpu& cpu, Stimulus& stimulus) {
    while (stimulus.next < stimulus.events.size()) {
        const StimulusEvent& event = stimulus.events[stimulus.next];
        if (stimulus.origin + event.cycle > cpu.cycles) return;
        apply(cpu, event);
        ++stimulus.next;
    }
}

uint64_t stimulus_next_cycle(const Stimulus& stimulus) {
    if (stimulus.next >= stimulus.events.size()) return UINT64_MAX;
    return stimulus.origin + stimulus.events[stimulus.next].cycle;
}

void stimulus_restart(Stimulus& stimulus, uint64_t origin) {
    stimulus.next = 0;
    stimulus.origin = origin;
}

// The run in stretches that end at the stimulus's events; each stretch is the
// plain run up to the next one.
RunResult stimulus_run(Cpu& cpu, const RunLimits& limits, Stimulus& stimulus) {
    const uint64_t start_steps = cpu.steps;
    RunLimits stretch = limits;
    for (;;) {
        stimulus_apply_due(cpu, stimulus);
        const uint64_t next = stimulus_next_cycle(stimulus);
        stretch.cycle_limit = next < limits.cycle_limit ? next : limits.cycle_limit;
        // The breakpoint at the start is passed until an instruction has run.
        if (cpu.steps != start_steps) stretch.pass_address = -1;
        const RunResult result = cpu_run(cpu, stretch);
        if (result.stop != RunStop::cycle_limit || cpu.cycles >= limits.cycle_limit) {
            stimulus_apply_due(cpu, stimulus);
            return result;
        }
    }
}

}  // namespace sim
