// A stand-in for the unit that a test scripts, for what the simulated unit
// never does: it sends given bytes (and receive errors) on cue, one every
// millisecond, and records every byte and break it receives with the time
// of the program clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial_port.h"

struct LineRecord {
    enum class Kind { byte, break_on, break_off };
    Kind kind;
    uint8_t byte;   // for a byte
    uint64_t time;  // program clock, microseconds
};

// What sets a cue off.
enum class CueOn {
    open,       // the port opens
    byte,       // the stand-in receives `byte`
    break_off,  // a break is released
};

struct Cue {
    CueOn on;
    uint8_t byte;                      // for CueOn::byte
    std::vector<SerialEvent> replies;  // sent in order, a millisecond apart
};

// Cues fire in their order: each waits for its own trigger after the one
// before it has fired.
struct StandInScript {
    std::vector<Cue> cues;
};

// Replies from text: every byte of `text` as a byte event.
std::vector<SerialEvent> bytes_of(const std::string& text);
// A receive error in the place of a byte.
SerialEvent receive_error();

// Every port opens on the stand-in, which plays `script` from the start at
// each open, until use_stand_in_unit ends.
class StandInUnit {
  public:
    explicit StandInUnit(StandInScript script);
    ~StandInUnit();
    StandInUnit(const StandInUnit&) = delete;
    StandInUnit& operator=(const StandInUnit&) = delete;

    // Each byte sent to the stand-in then takes this long on the program
    // clock, as on a real line (0, the default: no time at all).
    void set_byte_time(uint64_t microseconds);
    // What the stand-in received since the last open.
    const std::vector<LineRecord>& received() const;
    // The bytes alone, in order.
    std::string bytes_received() const;
};
