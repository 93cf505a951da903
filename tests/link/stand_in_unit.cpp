#include "stand_in_unit.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "platform/clock.h"
#include "serial/serial_backend.h"
#include "serial/serial_receive_queue.h"

namespace {

constexpr uint64_t reply_gap_microseconds = 1000;
// A break that begins within this time of the last release pairs with it.
constexpr uint64_t pairing_microseconds = 300000;
constexpr uint64_t no_time = UINT64_MAX;

struct ScheduledEvent {
    SerialEvent event;
    uint64_t time;
};

struct StandInState {
    StandInScript script;
    size_t next_cue = 0;
    std::vector<LineRecord> received;
    std::deque<ScheduledEvent> outgoing;
    uint64_t byte_microseconds = 0;
    size_t writes_left = SIZE_MAX;       // bytes taken before the line hangs up
    uint64_t single_deadline = no_time;  // a released break is short after this
    bool second_of_pair = false;         // the break held pairs with the one before
};
StandInState state;

void schedule(const std::vector<SerialEvent>& replies) {
    uint64_t time = clock_microseconds();
    if (!state.outgoing.empty() && state.outgoing.back().time > time) {
        time = state.outgoing.back().time;
    }
    for (const SerialEvent& event : replies) {
        time += reply_gap_microseconds;
        state.outgoing.push_back(ScheduledEvent{event, time});
    }
}

void fire_if(CueOn on, uint8_t byte) {
    if (state.next_cue >= state.script.cues.size()) return;
    const Cue& cue = state.script.cues[state.next_cue];
    if (cue.on != on || (on == CueOn::byte && cue.byte != byte)) return;
    ++state.next_cue;
    schedule(cue.replies);
}

void record(LineRecord::Kind kind, uint8_t byte) {
    state.received.push_back(LineRecord{kind, byte, clock_microseconds()});
}

void read_break(LineRecord::Kind kind, CueOn on) {
    record(kind, 0);
    fire_if(on, 0);
}

// A released break with no other begun within the pairing time is short.
void read_pending_short_break() {
    if (state.single_deadline == no_time || clock_microseconds() < state.single_deadline) return;
    state.single_deadline = no_time;
    read_break(LineRecord::Kind::short_break, CueOn::short_break);
}

SerialOpenResult stand_in_open(const std::string&, const SerialRate&) {
    state.next_cue = 0;
    state.received.clear();
    state.outgoing.clear();
    state.single_deadline = no_time;
    state.second_of_pair = false;
    fire_if(CueOn::open, 0);
    return SerialOpenResult::opened;
}

void stand_in_close() {}

bool stand_in_write_byte(uint8_t byte) {
    if (state.writes_left == 0) return false;
    if (state.writes_left != SIZE_MAX) --state.writes_left;
    if (state.byte_microseconds > 0) clock_wait_microseconds(state.byte_microseconds);
    record(LineRecord::Kind::byte, byte);
    fire_if(CueOn::byte, byte);
    return true;
}

bool stand_in_set_break(bool on) {
    read_pending_short_break();
    record(on ? LineRecord::Kind::break_on : LineRecord::Kind::break_off, 0);
    if (on) {
        state.second_of_pair = state.single_deadline != no_time;
        state.single_deadline = no_time;
        return true;
    }
    fire_if(CueOn::break_off, 0);
    if (state.second_of_pair) {
        state.second_of_pair = false;
        read_break(LineRecord::Kind::long_break, CueOn::long_break);
    } else {
        state.single_deadline = clock_microseconds() + pairing_microseconds;
    }
    return true;
}

void stand_in_poll() {
    read_pending_short_break();
    const uint64_t now = clock_microseconds();
    while (!state.outgoing.empty() && state.outgoing.front().time <= now) {
        receive_queue_push(serial_receive_queue(), state.outgoing.front().event);
        state.outgoing.pop_front();
    }
}

int stand_in_descriptor() {
    return -1;
}

uint64_t stand_in_next_event() {
    const uint64_t reply = state.outgoing.empty() ? no_time : state.outgoing.front().time;
    return std::min(reply, state.single_deadline);
}

const SerialBackend stand_in_backend = {
    stand_in_open, stand_in_close,      stand_in_write_byte, stand_in_set_break,
    stand_in_poll, stand_in_descriptor, stand_in_next_event,
};

}  // namespace

std::vector<SerialEvent> bytes_of(const std::string& text) {
    std::vector<SerialEvent> events;
    for (char c : text) events.push_back(SerialEvent{static_cast<uint8_t>(c), false});
    return events;
}

SerialEvent receive_error() {
    return SerialEvent{0, true};
}

StandInUnit::StandInUnit(StandInScript script) {
    state = StandInState{};
    state.script = std::move(script);
    serial_use_test_backend(&stand_in_backend);
}

StandInUnit::~StandInUnit() {
    serial_use_test_backend(nullptr);
}

void StandInUnit::set_byte_time(uint64_t microseconds) {
    state.byte_microseconds = microseconds;
}

void StandInUnit::hang_up_after(size_t count) {
    state.writes_left = count;
}

const std::vector<LineRecord>& StandInUnit::received() const {
    return state.received;
}

std::string StandInUnit::bytes_received() const {
    std::string bytes;
    for (const LineRecord& record : state.received) {
        if (record.kind == LineRecord::Kind::byte) bytes.push_back(static_cast<char>(record.byte));
    }
    return bytes;
}
