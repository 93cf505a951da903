// The link events of the simulated unit: its clock, break detection and the
// output queue.
#include "unit/sim_link.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "unit/monitor.h"

namespace sim {

namespace {

// Gaps between a release and the next break, in microseconds: below the
// first the line only flickered and the break goes on; below the second the
// two breaks form a long break; from there on the earlier one stands alone.
constexpr int64_t break_continue_gap = 100'000;
constexpr int64_t break_pair_gap = 300'000;
constexpr size_t output_reserve = 16384;  // more than the largest reply

double seconds_of(int64_t microseconds) {
    return static_cast<double>(microseconds) / 1e6;
}

int64_t microseconds_of(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    // Beyond about three centuries the clock would overflow.
    if (seconds > 1e10) seconds = 1e10;
    return std::llround(seconds * 1e6);
}

// A finished break sequence: one break is short, two or more make a long one.
void settle_breaks(Unit& unit) {
    const bool long_break = unit.breaks_in_sequence >= 2;
    unit.breaks_in_sequence = 0;
    if (long_break) {
        monitor_long_break(unit);
    } else {
        monitor_short_break(unit);
    }
}

void advance_to(Unit& unit, int64_t time) {
    if (time <= unit.now) return;
    if (unit.breaks_in_sequence > 0 && !unit.line_in_break) {
        const int64_t settle_time = unit.last_break_end + break_pair_gap;
        if (settle_time <= time) {
            unit.now = settle_time;
            settle_breaks(unit);
        }
    }
    monitor_advance(unit, time);
    unit.now = time;
}

}  // namespace

void unit_reset_power_on(Unit& unit) {
    // Every field from scratch; the output queue keeps its storage, and the
    // stimulus stays given.
    std::string output = std::move(unit.output);
    Stimulus stimulus = std::move(unit.stimulus);
    const bool has_stimulus = unit.has_stimulus;
    unit = Unit{};
    unit.output = std::move(output);
    unit.stimulus = std::move(stimulus);
    unit.has_stimulus = has_stimulus;
    unit.output.clear();
    unit.output.reserve(output_reserve);
    monitor_power_on(unit);
}

void unit_receive_byte(Unit& unit, uint8_t byte) {
    if (unit.line_in_break) return;
    // A byte after a break means no second break is coming.
    if (unit.breaks_in_sequence > 0) settle_breaks(unit);
    monitor_take_byte(unit, byte);
}

void unit_break_begin(Unit& unit, double time) {
    advance_to(unit, microseconds_of(time));
    if (unit.line_in_break) return;
    unit.line_in_break = true;
    // Two Ctrl-B presses in a row reach the unit as breaks with almost no
    // gap: that is one break held on, not the pair of a long break.
    const bool continues =
        unit.breaks_in_sequence > 0 && unit.now - unit.last_break_end < break_continue_gap;
    if (continues) return;
    if (unit.breaks_in_sequence < UINT8_MAX) ++unit.breaks_in_sequence;
    monitor_break_seen(unit);
}

void unit_break_end(Unit& unit, double time) {
    advance_to(unit, microseconds_of(time));
    if (!unit.line_in_break) return;
    unit.line_in_break = false;
    unit.last_break_end = unit.now;
}

void unit_advance_time(Unit& unit, double seconds) {
    const int64_t span = microseconds_of(seconds);
    advance_to(unit, unit.now + span);
}

double unit_time(const Unit& unit) {
    return seconds_of(unit.now);
}

double unit_next_event_time(const Unit& unit) {
    int64_t next = monitor_next_event(unit);
    if (unit.breaks_in_sequence > 0 && !unit.line_in_break) {
        next = std::min(next, unit.last_break_end + break_pair_gap);
    }
    if (next == no_monitor_event) return std::numeric_limits<double>::infinity();
    return seconds_of(next);
}

bool unit_program_running(const Unit& unit) {
    return unit.dialog == Dialog::running;
}

size_t unit_take_output(Unit& unit, uint8_t* destination, size_t capacity) {
    const size_t count = capacity < unit.output.size() ? capacity : unit.output.size();
    if (count == 0) return 0;
    std::memcpy(destination, unit.output.data(), count);
    unit.output.erase(0, count);
    return count;
}

size_t unit_pending_output(const Unit& unit) {
    return unit.output.size();
}

void unit_set_stimulus(Unit& unit, const Stimulus& stimulus) {
    unit.stimulus = stimulus;
    unit.has_stimulus = true;
    if (unit.dialog != Dialog::running) return;
    // A program already running keeps its time 0 at its own start; the
    // lines whose time is past are not played again.
    stimulus_restart(unit.stimulus, unit.run_start_cycles);
    while (stimulus_next_cycle(unit.stimulus) <= unit.cpu.cycles) ++unit.stimulus.next;
}

void unit_clear_stimulus(Unit& unit) {
    unit.stimulus = Stimulus{};
    unit.has_stimulus = false;
}

}  // namespace sim
