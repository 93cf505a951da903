// The serial port to the simulated unit in this process. The line is
// modelled on the program clock: each byte takes ten bit times in each
// direction, the PC's transmitter holds at most two bytes, and the unit's
// replies come back one byte time apart. The unit's clock follows the line.
#include "serial/serial_sim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>

#include "platform/clock.h"
#include "serial/serial_backend.h"
#include "serial/serial_receive_queue.h"
#include "serial/serial_wait.h"
#include "unit/sim_link.h"

namespace {

constexpr uint64_t nanoseconds_per_microsecond = 1000;
constexpr double microseconds_per_second = 1e6;
// The longest span the unit advances in one call: its replies are stamped
// with the end of the span they came in.
constexpr uint64_t unit_step_nanoseconds = 2'000'000;
// How soon to look again when the unit has something to do now that no
// byte on the line announces: in steps, so that waiting never spins.
constexpr uint64_t unit_horizon_microseconds = 10'000;
constexpr size_t transmitter_capacity = 2;  // bytes the PC's side holds
// While a program runs on the unit nothing it does can be seen until it
// stops (a breakpoint or an opcode outside the table: its reply goes out)
// or something reaches it (a byte, a break, a new stimulus). So the line
// runs a copy of the unit this far ahead and sleeps until the copy's first
// reply or the end of the span; the unit itself stays where it was and,
// when the clock gets there with nothing having reached it, takes the
// copy's place without running the span again. Anything that reaches the
// unit earlier brings the unit itself up to that moment and drops the copy.
constexpr uint64_t look_ahead_nanoseconds = 1'000'000'000;

struct ByteOnWire {
    uint8_t byte;
    uint64_t arrival;  // line time its last bit is on the line
};

// Line times are nanoseconds on the unit's base: 0 at power-on.
struct SimLine {
    sim::Unit unit;
    bool powered;
    bool open;
    uint64_t power_on_microseconds;            // program clock at power-on
    uint64_t now;                              // line time the model has reached
    uint64_t byte_time;                        // ten bit times at the line's speed
    ByteOnWire to_unit[transmitter_capacity];  // oldest first
    size_t to_unit_count;
    ByteOnWire to_pc;  // the unit's byte being shifted out
    bool to_pc_busy;
};

SimLine line;

// The copy of a running unit (see look_ahead_nanoseconds). The unit itself
// does nothing that can be seen before `quiet_until`;
// a copy that replied then (within the span ending at `reply_at`) is only a
// forecast of when, and the unit runs there itself.
struct LookAhead {
    bool valid = false;
    bool replies = false;
    uint64_t quiet_until = 0;
    uint64_t reply_at = 0;
    sim::Unit unit;
};

LookAhead ahead;

uint64_t line_time_of_clock() {
    const uint64_t clock = clock_microseconds();
    if (clock < line.power_on_microseconds) return 0;
    return (clock - line.power_on_microseconds) * nanoseconds_per_microsecond;
}

// The first program-clock microsecond at or after line time `time`.
uint64_t clock_of_line_time(uint64_t time) {
    return line.power_on_microseconds +
           (time + nanoseconds_per_microsecond - 1) / nanoseconds_per_microsecond;
}

double unit_seconds_of(uint64_t time) {
    return static_cast<double>(time / nanoseconds_per_microsecond) / microseconds_per_second;
}

void advance_unit_to(uint64_t time) {
    if (ahead.valid) {
        if (time < ahead.quiet_until) return;  // nothing to see yet: the unit catches up later
        if (!ahead.replies) line.unit = std::move(ahead.unit);  // where the unit would be now
        ahead.valid = false;
    }
    const int64_t target = static_cast<int64_t>(time / nanoseconds_per_microsecond);
    const int64_t current = std::llround(sim::unit_time(line.unit) * microseconds_per_second);
    if (target <= current) return;
    sim::unit_advance_time(line.unit,
                           static_cast<double>(target - current) / microseconds_per_second);
}

// Before something reaches the unit: the unit itself up to line.now, its
// copy dropped.
void unit_to_line_now() {
    if (ahead.valid && line.now < ahead.quiet_until) ahead.valid = false;
    advance_unit_to(line.now);
}

// Everything due at line.now: a byte reaching the PC (kept only while the
// port is open), bytes reaching the unit, and the unit's next byte starting.
void settle_line() {
    if (line.to_pc_busy && line.to_pc.arrival <= line.now) {
        const SerialEvent event{line.to_pc.byte, false};
        if (line.open) receive_queue_push(serial_receive_queue(), event);
        line.to_pc_busy = false;
    }
    while (line.to_unit_count > 0 && line.to_unit[0].arrival <= line.now) {
        unit_to_line_now();
        sim::unit_receive_byte(line.unit, line.to_unit[0].byte);
        std::copy(line.to_unit + 1, line.to_unit + line.to_unit_count, line.to_unit);
        --line.to_unit_count;
    }
    uint8_t byte = 0;
    if (!line.to_pc_busy && sim::unit_take_output(line.unit, &byte, 1) == 1) {
        line.to_pc = ByteOnWire{byte, line.now + line.byte_time};
        line.to_pc_busy = true;
    }
}

// The next time a byte reaches either end; UINT64_MAX when none is on its way.
uint64_t next_arrival() {
    uint64_t next = UINT64_MAX;
    if (line.to_pc_busy) next = line.to_pc.arrival;
    if (line.to_unit_count > 0 && line.to_unit[0].arrival < next) next = line.to_unit[0].arrival;
    return next;
}

void run_line_until(uint64_t target) {
    for (;;) {
        settle_line();
        uint64_t next = std::min(target, next_arrival());
        // Replies are stamped with the end of their span; a unit that is
        // quiet until a later time sends none before it.
        uint64_t step_end = line.now + unit_step_nanoseconds;
        if (ahead.valid && ahead.quiet_until > step_end) step_end = ahead.quiet_until;
        next = std::min(next, step_end);
        if (next <= line.now) return;
        advance_unit_to(next);
        line.now = next;
    }
}

void run_line_to_clock() {
    run_line_until(line_time_of_clock());
}

void wait_for_line_time(uint64_t time) {
    const uint64_t target = clock_of_line_time(time);
    const uint64_t clock = clock_microseconds();
    if (target > clock) clock_wait_microseconds(target - clock);
    run_line_to_clock();
}

void power_on() {
    ahead.valid = false;
    sim::unit_reset_power_on(line.unit);
    line.powered = true;
    line.power_on_microseconds = clock_microseconds();
    line.now = 0;
    line.to_unit_count = 0;
    line.to_pc_busy = false;
}

// The largest stimulus file read, the bound quillmor-unit keeps too: a
// million lines stay below it.
constexpr size_t stimulus_file_limit = size_t{64} << 20;

// The whole of a stimulus file; false when it is no regular file (a FIFO
// or a device could hold the open or the read for ever, a directory has no
// lines), cannot be read, or is larger than the bound. The open never
// waits: it is made without blocking and checked before anything is read.
bool read_stimulus_file(const std::string& path, std::string& text) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat status;
    bool readable = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                    static_cast<uint64_t>(status.st_size) <= stimulus_file_limit;
    char block[1 << 16];
    while (readable) {
        const ssize_t got = read(descriptor, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            readable = got == 0;
            break;
        }
        text.append(block, static_cast<size_t>(got));
        readable = text.size() <= stimulus_file_limit;
    }
    close(descriptor);
    return readable;
}

// The stimulus the unit's runs get: none for an empty path; a file that
// cannot be read (or is no regular file, or too large) is no unit there to
// open (unavailable), one with a line the unit cannot read a unit that
// refuses its setting (link_error).
SerialOpenResult load_stimulus(const std::string& path, sim::Stimulus& stimulus) {
    std::string text;
    if (!read_stimulus_file(path, text)) {
        serial_note_open_failure("the stimulus file " + path +
                                 " cannot be read (or is no regular file, or too large)");
        return SerialOpenResult::unavailable;
    }
    sim::StimulusError error{};
    if (!sim::parse_stimulus(text, sim::default_crystal_hz, stimulus, error)) {
        serial_note_open_failure("the stimulus file " + path + " has a line the unit cannot read");
        return SerialOpenResult::link_error;
    }
    return SerialOpenResult::opened;
}

SerialOpenResult sim_open(const std::string& stimulus_path, const SerialRate& rate) {
    // The file is read at each open, so that a changed stimulus counts from
    // the next connection on.
    sim::Stimulus stimulus;
    if (!stimulus_path.empty()) {
        const SerialOpenResult loaded = load_stimulus(stimulus_path, stimulus);
        if (loaded != SerialOpenResult::opened) return loaded;
    }
    if (!line.powered) power_on();
    unit_to_line_now();
    if (stimulus_path.empty()) {
        sim::unit_clear_stimulus(line.unit);
    } else {
        sim::unit_set_stimulus(line.unit, stimulus);
    }
    line.byte_time = serial_byte_nanoseconds(rate.baud);
    // The time the port stayed closed passes for the unit too; what it sent
    // meanwhile reached no one.
    run_line_to_clock();
    line.open = true;
    return SerialOpenResult::opened;
}

void sim_close() {
    if (line.to_unit_count > 0) wait_for_line_time(line.to_unit[line.to_unit_count - 1].arrival);
    line.open = false;
}

bool sim_write_byte(uint8_t byte) {
    run_line_to_clock();
    // A full transmitter waits for its oldest byte to leave; a write given
    // up (the connection is left) drops what it still holds.
    while (line.to_unit_count == transmitter_capacity) {
        if (!serial_write_wait(clock_of_line_time(line.to_unit[0].arrival))) {
            line.to_unit_count = 0;
            return false;
        }
        run_line_to_clock();
    }
    const uint64_t start =
        line.to_unit_count > 0 ? line.to_unit[line.to_unit_count - 1].arrival : line.now;
    line.to_unit[line.to_unit_count++] = ByteOnWire{byte, start + line.byte_time};
    return true;
}

// Bytes still on their way to the unit arrive during the break, and the
// unit drops them.
bool sim_set_break(bool on) {
    run_line_to_clock();
    unit_to_line_now();
    const double time = unit_seconds_of(line.now);
    if (on) {
        sim::unit_break_begin(line.unit, time);
    } else {
        sim::unit_break_end(line.unit, time);
    }
    return true;
}

void sim_poll() {
    run_line_to_clock();
}

int sim_descriptor() {
    return -1;
}

bool replied(const sim::Unit& unit) {
    return sim::unit_pending_output(unit) > 0 || !sim::unit_program_running(unit);
}

// Runs a copy of the running unit ahead from line.now (see
// look_ahead_nanoseconds): the whole span at once, and only when the copy
// replies within it, again span by span as the line would take its reply.
void look_ahead() {
    ahead.replies = false;
    ahead.unit = line.unit;
    sim::unit_advance_time(ahead.unit, unit_seconds_of(look_ahead_nanoseconds));
    ahead.quiet_until = line.now + look_ahead_nanoseconds;
    ahead.valid = true;
    if (!replied(ahead.unit)) return;
    ahead.unit = line.unit;
    for (uint64_t time = line.now; time < line.now + look_ahead_nanoseconds;
         time += unit_step_nanoseconds) {
        sim::unit_advance_time(ahead.unit, unit_seconds_of(unit_step_nanoseconds));
        if (replied(ahead.unit)) {
            ahead.quiet_until = time;
            ahead.reply_at = time + unit_step_nanoseconds;
            break;
        }
    }
    ahead.replies = true;
    ahead.unit = sim::Unit{};
}

// When the unit acts by itself next: a break being settled, an upload or a
// load timing out, a running program's first reply or the end of the span
// its copy ran quiet; never when it only waits for bytes.
uint64_t unit_own_event_microseconds() {
    if (sim::unit_program_running(line.unit) && sim::unit_pending_output(line.unit) == 0) {
        if (!ahead.valid) look_ahead();
        return clock_of_line_time(ahead.replies ? ahead.reply_at : ahead.quiet_until);
    }
    const double event = sim::unit_next_event_time(line.unit);
    if (!std::isfinite(event)) return UINT64_MAX;
    if (event <= sim::unit_time(line.unit)) return clock_microseconds() + unit_horizon_microseconds;
    return line.power_on_microseconds +
           static_cast<uint64_t>(std::ceil(event * microseconds_per_second));
}

uint64_t sim_next_event_microseconds() {
    const uint64_t arrival = next_arrival();
    const uint64_t own = unit_own_event_microseconds();
    if (arrival == UINT64_MAX) return own;
    return std::min(clock_of_line_time(arrival), own);
}

}  // namespace

const SerialBackend serial_sim_backend = {
    sim_open,
    sim_close,
    sim_write_byte,
    sim_set_break,
    sim_poll,
    sim_descriptor,
    sim_next_event_microseconds,
};

bool serial_sim_power_off() {
    if (line.open) return false;
    line.powered = false;
    ahead.valid = false;
    return true;
}

const sim::Unit& serial_sim_unit() {
    if (line.powered) unit_to_line_now();
    return line.unit;
}
