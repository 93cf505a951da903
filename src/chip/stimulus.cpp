// Reading a stimulus file, and applying its events to the CPU's pins.
#include "chip/stimulus.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "base/ascii.h"
#include "base/hex.h"
#include "base/quoted_text.h"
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

// The words of a line before its comment; a text in double quotes is one
// word, blanks and '#' inside it included. Returns false on a text that has
// no closing quote.
bool words_of(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i == line.size() || line[i] == '#') return true;
        const size_t start = i;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\') ++i;
            }
            if (i >= line.size()) return false;
            ++i;
        } else {
            while (i < line.size() && !is_blank(line[i]) && line[i] != '#') ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return true;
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

// The board's number of a pin a connection or a SEND names: PA0-PC3, IRQ,
// TIMER.
bool parse_board_pin(std::string_view text, uint8_t& pin) {
    StimulusEvent event{};
    if (!parse_target(text, event)) return false;
    switch (event.target) {
        case StimulusTarget::pin:
            pin = board_pin(event.port, event.bit);
            return true;
        case StimulusTarget::irq_pin:
            pin = board_irq_pin;
            return true;
        case StimulusTarget::timer_pin:
            pin = board_timer_pin;
            return true;
        default:
            return false;
    }
}

const char* const pin_names_text = "PA0-PA7, PB0-PB7, PC0-PC3, IRQ, TIMER";

// The stimulus as its lines build it.
struct Reader {
    uint64_t instruction_hz;
    Stimulus& stimulus;
    uint64_t previous = 0;  // the time of the line above
    Board board{};          // the connections as the lines so far leave them
    std::string why;
    uint32_t line = 0;

    Reader(uint64_t hz, Stimulus& built) : instruction_hz(hz), stimulus(built) {}

    bool fail(std::string text) {
        why = std::move(text);
        return false;
    }

    void add(StimulusEvent event) {
        event.line = line;
        stimulus.events.push_back(event);
    }

    // The line's time, in cycles from time 0, not before the line above.
    bool time_of(std::string_view word, uint64_t& cycle) {
        Time time{};
        if (!parse_time(word, instruction_hz, time, why)) return false;
        if (time.relative) {
            if (time.cycles > largest_time - previous) {
                return fail("time '" + std::string(word) + "' is too large");
            }
            cycle = previous + time.cycles;
        } else {
            if (time.cycles < previous) {
                return fail("time " + std::to_string(time.cycles) +
                            " comes before the previous line's " + std::to_string(previous) +
                            " cycles");
            }
            cycle = time.cycles;
        }
        previous = cycle;
        return true;
    }

    // PULL PIN|PORT LOW|HIGH
    bool pull(const std::vector<std::string_view>& words) {
        if (words.size() != 3) return fail("expected PULL, a pin or port and LOW or HIGH");
        bool low = false;
        if (same_ignoring_case(words[2], "LOW") || words[2] == "0") {
            low = true;
        } else if (!same_ignoring_case(words[2], "HIGH") && words[2] != "1") {
            return fail("the pull level is LOW or HIGH, not '" + std::string(words[2]) + "'");
        }
        StimulusEvent target{};
        uint32_t pins = 0;
        uint8_t pin = 0;
        if (parse_board_pin(words[1], pin)) {
            pins = uint32_t{1} << pin;
        } else if (parse_target(words[1], target) && target.target == StimulusTarget::port) {
            pins = uint32_t{port_pin_mask[target.port]} << (8 * target.port);
        } else {
            return fail("unknown pin or port '" + std::string(words[1]) + "' (" + pin_names_text +
                        ", PORTA, PORTB, PORTC)");
        }
        stimulus.pull_low = low ? stimulus.pull_low | pins : stimulus.pull_low & ~pins;
        return true;
    }

    // TIME PRESS|CONNECT|RELEASE|OPEN PIN PIN
    bool connection(const std::vector<std::string_view>& words, bool connect) {
        if (words.size() != 4) {
            return fail("expected a time, " + std::string(words[1]) +
                        " and two pins, as in '2ms PRESS PB2 PC1'");
        }
        StimulusEvent event{};
        if (!time_of(words[0], event.cycle)) return false;
        for (int k = 0; k < 2; ++k) {
            if (!parse_board_pin(words[2 + k], event.pins[k])) {
                return fail("unknown pin '" + std::string(words[2 + k]) + "' (" +
                            pin_names_text + ")");
            }
        }
        const std::string pair = std::string(words[2]) + " and " + std::string(words[3]);
        if (event.pins[0] == event.pins[1]) return fail("a pin is not connected to itself");
        const bool linked = board_connected(board, event.pins[0], event.pins[1]);
        if (connect && linked) return fail(pair + " are connected already");
        if (!connect && !linked) return fail(pair + " are not connected");
        if (connect) {
            board_connect(board, event.pins[0], event.pins[1]);
        } else {
            board_disconnect(board, event.pins[0], event.pins[1]);
        }
        event.target = connect ? StimulusTarget::connect : StimulusTarget::disconnect;
        add(event);
        stimulus.wired = true;
        return true;
    }

    // TIME SEND PIN BAUD "TEXT" HH ...
    bool send(const std::vector<std::string_view>& words) {
        if (words.size() < 5) {
            return fail("expected a time, SEND, a pin, a bit rate and the bytes, as in "
                        "'5ms SEND PC0 1200 \"AT\\r\"'");
        }
        StimulusEvent event{};
        if (!time_of(words[0], event.cycle)) return false;
        if (!parse_target(words[2], event) || event.target == StimulusTarget::port) {
            return fail("unknown pin '" + std::string(words[2]) + "' (" + pin_names_text + ")");
        }
        uint64_t baud = 0;
        const std::string_view rate = words[3];
        if (rate.empty() || rate.size() > 9 ||
            rate.find_first_not_of("0123456789") != std::string_view::npos ||
            (baud = std::stoull(std::string(rate))) == 0 || baud > instruction_hz) {
            return fail("the bit rate is 1 to " + std::to_string(instruction_hz) +
                        " (the instruction clock), not '" + std::string(rate) + "'");
        }
        std::string bytes;
        for (size_t k = 4; k < words.size(); ++k) {
            if (words[k].front() == '"') {
                std::string text;
                if (!unquote_text(words[k], text, why)) return false;
                bytes += text;
                continue;
            }
            std::string_view digits = words[k];
            if (digits.front() == '$') digits.remove_prefix(1);
            if (digits.size() != 2 || hex_value(static_cast<uint8_t>(digits[0])) < 0 ||
                hex_value(static_cast<uint8_t>(digits[1])) < 0) {
                return fail("a byte to send is a quoted text or two hex digits, not '" +
                            std::string(words[k]) + "'");
            }
            bytes += static_cast<char>(hex_value(static_cast<uint8_t>(digits[0])) * 16 +
                                       hex_value(static_cast<uint8_t>(digits[1])));
        }
        // Bit n of the line begins n bit times after the first start bit.
        const uint64_t start = event.cycle;
        uint64_t bit_number = 0;
        for (const char c : bytes) {
            const auto byte = static_cast<uint8_t>(c);
            for (int k = 0; k < 10; ++k, ++bit_number) {
                const bool level = k == 0 ? false : k == 9 ? true : ((byte >> (k - 1)) & 1) != 0;
                const unsigned __int128 offset =
                    (static_cast<unsigned __int128>(bit_number) * instruction_hz + baud / 2) /
                    baud;
                if (offset > largest_time - start) return fail("the text runs too long");
                event.cycle = start + static_cast<uint64_t>(offset);
                event.value = level ? 1 : 0;
                add(event);
            }
        }
        return true;
    }

    // TIME TARGET VALUE
    bool level(const std::vector<std::string_view>& words) {
        if (words.size() != 3) {
            return fail("expected a time, a pin or port and a level, as in '1000 PA0 0'");
        }
        StimulusEvent event{};
        uint64_t cycle = 0;
        Time time{};
        if (!parse_time(words[0], instruction_hz, time, why)) return false;
        if (!parse_target(words[1], event)) {
            return fail("unknown pin or port '" + std::string(words[1]) +
                        "' (PA0-PA7, PB0-PB7, PC0-PC3, PORTA, PORTB, PORTC, IRQ, TIMER)");
        }
        if (!parse_value(words[2], words[1], event, why)) return false;
        if (!time_of(words[0], cycle)) return false;
        event.cycle = cycle;
        add(event);
        return true;
    }

    bool take(std::string_view text) {
        std::vector<std::string_view> words;
        if (!words_of(text, words)) return fail("a text has no closing quote");
        if (words.empty()) return true;
        if (same_ignoring_case(words[0], "PULL")) return pull(words);
        if (words.size() >= 2) {
            const std::string_view verb = words[1];
            if (same_ignoring_case(verb, "PRESS") || same_ignoring_case(verb, "CONNECT")) {
                return connection(words, true);
            }
            if (same_ignoring_case(verb, "RELEASE") || same_ignoring_case(verb, "OPEN")) {
                return connection(words, false);
            }
            if (same_ignoring_case(verb, "SEND")) return send(words);
            if (same_ignoring_case(verb, "PULL")) {
                return fail("a PULL line has no time: the pull level holds for the whole run");
            }
        }
        return level(words);
    }
};

void apply(Cpu& cpu, Stimulus& stimulus, const StimulusEvent& event) {
    Board& board = stimulus.board;
    switch (event.target) {
        case StimulusTarget::pin:
            board_drive(board, board_pin(event.port, event.bit), event.value != 0);
            break;
        case StimulusTarget::port:
            for (uint8_t bit = 0; bit < 8; ++bit) {
                if (port_pin_mask[event.port] & (1u << bit)) {
                    board_drive(board, board_pin(event.port, bit), (event.value >> bit) & 1);
                }
            }
            break;
        case StimulusTarget::irq_pin:
            board_drive(board, board_irq_pin, event.value != 0);
            break;
        case StimulusTarget::timer_pin:
            board_drive(board, board_timer_pin, event.value != 0);
            break;
        case StimulusTarget::connect:
            board_connect(board, event.pins[0], event.pins[1]);
            break;
        case StimulusTarget::disconnect:
            board_disconnect(board, event.pins[0], event.pins[1]);
            break;
        case StimulusTarget::board:
            break;
    }
    board_resolve(cpu, board);
}

}  // namespace

bool parse_stimulus(const std::string& text, uint64_t crystal_hz, Stimulus& stimulus,
                    StimulusError& error) {
    stimulus = Stimulus{};
    Reader reader(crystal_hz / crystal_cycles_per_instruction_cycle, stimulus);
    const std::string_view whole = text;
    size_t start = 0;
    while (start < whole.size()) {
        size_t end = whole.find('\n', start);
        if (end == std::string_view::npos) end = whole.size();
        ++reader.line;
        if (!reader.take(whole.substr(start, end - start))) {
            stimulus = Stimulus{};
            error = {reader.line, reader.why};
            return false;
        }
        start = end + 1;
    }
    // The pull levels reach the pins at time 0, before the lines of time 0.
    if (stimulus.pull_low != 0) {
        StimulusEvent event{};
        event.target = StimulusTarget::board;
        stimulus.events.insert(stimulus.events.begin(), event);
    }
    // A SEND's bits go on past the lines below it: the events in the order
    // of their times, lines of the same time in their order.
    std::stable_sort(stimulus.events.begin(), stimulus.events.end(),
                     [](const StimulusEvent& a, const StimulusEvent& b) { return a.cycle < b.cycle; });
    stimulus_restart(stimulus, 0);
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
        ++stimulus.next;
        apply(cpu, stimulus, event);
    }
}

uint64_t stimulus_next_cycle(const Stimulus& stimulus) {
    if (stimulus.next >= stimulus.events.size()) return UINT64_MAX;
    return stimulus.origin + stimulus.events[stimulus.next].cycle;
}

void stimulus_restart(Stimulus& stimulus, uint64_t origin) {
    stimulus.next = 0;
    stimulus.origin = origin;
    stimulus.board = Board{};
    stimulus.board.pull_low = stimulus.pull_low;
}

namespace {

// A wired stimulus: one instruction a stretch, and the board looked at after
// each, so that an output reaches the inputs connected to it before the
// next instruction reads them.
RunResult wired_run(Cpu& cpu, const RunLimits& limits, Stimulus& stimulus) {
    RunLimits stretch = limits;
    uint64_t outputs = board_outputs_key(cpu);
    stimulus_apply_due(cpu, stimulus);
    for (;;) {
        stretch.step_limit = cpu.steps + 1 < limits.step_limit ? cpu.steps + 1 : limits.step_limit;
        const uint64_t steps_before = cpu.steps;
        const RunResult result = cpu_run(cpu, stretch);
        if (cpu.steps != steps_before) stretch.pass_address = -1;
        const uint64_t now = board_outputs_key(cpu);
        if (now != outputs) {
            outputs = now;
            stimulus_resolve(cpu, stimulus);
        }
        stimulus_apply_due(cpu, stimulus);
        if (result.stop != RunStop::step_limit || cpu.steps >= limits.step_limit) return result;
    }
}

}  // namespace

// The run in stretches that end at the stimulus's events; each stretch is the
// plain run up to the next one.
RunResult stimulus_run(Cpu& cpu, const RunLimits& limits, Stimulus& stimulus) {
    if (stimulus.wired) return wired_run(cpu, limits, stimulus);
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
