#include "stand_in_unit.h"

#include <deque>

#include "platform/clock.h"
#include "platform/serial_backend.h"
#include "platform/serial_receive_queue.h"

namespace {

constexpr uint64_t reply_gap_microseconds = 1000;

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

SerialOpenResult stand_in_open(const std::string&, const SerialRate&) {
    state.next_cue = 0;
    state.received.clear();
    state.outgoing.clear();
    fire_if(CueOn::open, 0);
    return SerialOpenResult::opened;
}

void stand_in_close() {}

bool stand_in_write_byte(uint8_t byte) {
    if (state.byte_microseconds > 0) clock_wait_microseconds(state.byte_microseconds);
    record(LineRecord::Kind::byte, byte);
    fire_if(CueOn::byte, byte);
    return true;
}

bool stand_in_set_break(bool on) {
    record(on ? LineRecord::Kind::break_on : LineRecord::Kind::break_off, 0);
    if (!on) fire_if(CueOn::break_off, 0);
    return true;
}

void stand_in_poll() {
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
    return state.outgoing.empty() ? UINT64_MAX : state.outgoing.front().time;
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
