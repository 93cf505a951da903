// The state of the target link: what is kept between connections, and the
// record of the one connection that is open. Shared by the files of the
// target link only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keyboard.h"

// A key or script byte waiting to be acted on: one character, or 0x00 and the
// scan code of an extended key.
struct PendingKey {
    uint8_t bytes[2];
    uint8_t length;  // 0: none
};

inline bool pending_is(const PendingKey& key, uint8_t code) {
    return key.length == 1 && key.bytes[0] == code;
}

constexpr uint8_t ctrl_b = 0x02;  // the key of the short break
// Ctrl-]: ends the connection whatever the unit does; never sent to the
// unit (the escape character of telnet and other terminal programs, and a
// key no dialog of the unit asks for).
constexpr uint8_t leave_key = 0x1D;
constexpr int no_byte = -1;  // no byte received yet

// Kept between connections.
struct LinkState {
    PendingKey pending_key;
    int last_received;          // the last byte received, or no_byte
    bool download_interrupted;  // a space or Ctrl-B stopped the download: a long break is due
    bool break_active;          // a break signal is being sent: received bytes are discarded
    bool receive_events;        // the receive handler runs at the polling points
};

constexpr size_t last_four_length = 4;

// One connection, set afresh when it starts.
struct Connection {
    char last_four[last_four_length];  // the last four bytes below 0x80 (not BS) received
    bool capture_active;               // capture_text is being filled
    size_t capture_count;              // characters taken so far
    size_t script_step;                // the step of the execution script being played
    uint64_t script_hold_until;        // program clock; the script waits until then for the
                                       // unit's answer to the opening break (0: not waiting)
    uint8_t script_expected;           // the reply awaited before the next step; 0: none
    bool append_capture_pending;       // at the next ':' two captured characters are collected
    bool step_line_captured;           // capture_text was taken from the line the step reads
    std::string collected_digits;      // hex digits gathered by the script
    bool upload_active;                // received bytes go into the source
    uint32_t upload_dropped;           // bytes of the upload the full source could not take
    bool exit_requested;               // the connection ends after this pass
    bool unit_prompt_seen;             // the last byte shown was ':'
    bool escape_exits;                 // ESC ends the connection instead of being sent
    bool unit_ready;                   // the unit has announced itself in this connection
};

extern LinkState link;
extern Connection connection;

// The key read from the keyboard as the link holds it: characters in upper case.
PendingKey pending_key_of(Key key);
