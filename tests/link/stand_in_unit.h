// A stand-in for the unit that a test scripts, for what the simulated unit
// never does: it sends given bytes (and receive errors) on cue, one every
// millisecond, and records every byte and break it receives with the time
// of the program clock. It also reads the breaks as a unit that does not
// merge close breaks: a break followed by another within 0.3 s of its
// release makes the two one long break (read when the second is released);
// a break with no other within 0.3 s is a short break.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serial/serial_port.h"

struct LineRecord {
    // short_break and long_break: how the stand-in read the breaks.
    enum class Kind { byte, break_on, break_off, short_break, long_break };
    Kind kind;
    uint8_t byte;   // for a byte
    uint64_t time;  // program clock, microseconds
};

// What sets a cue off.
enum class CueOn {
    open,         // the port opens
    byte,         // the stand-in receives `byte`
    break_off,    // a break is released
    short_break,  // the stand-in reads a short break
    long_break,   // the stand-in reads a long break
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
    // The line hangs up once the stand-in has taken `count` more bytes:
    // every write after them fails.
    void hang_up_after(size_t count);
    // What the stand-in received since the last open.
    const std::vector<LineRecord>& received() const;
    // The bytes alone, in order.
    std::string bytes_received() const;
};
