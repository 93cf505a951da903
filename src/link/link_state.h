// The state of the link to the target unit as one record: what is kept
// between connections (the mode, the captured program counter, the pending
// key, the last byte received, the break flags), and the connection that is
// open. The run keeps one (target_commands.cpp); a connection and its parts
// act on it by reference, and a new run starts from a fresh one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/keyboard.h"

constexpr uint8_t ctrl_b = 0x02;  // the key of the short break
// Ctrl-]: ends the connection whatever the unit does; never sent to the
// unit (the escape character of telnet and other terminal programs, and a
// key no dialog of the unit asks for).
constexpr uint8_t leave_key = 0x1D;
constexpr int no_byte = -1;  // no byte received yet
constexpr size_t last_four_length = 4;
constexpr size_t capture_length = 3;

// A key or script byte waiting to be acted on: a character (its code), or an
// extended key (code 0 and its scan code, sent as the two bytes 0x00 and the
// scan code). Empty: none.
using PendingKey = std::optional<Key>;

inline bool pending_is(const PendingKey& key, uint8_t code) {
    return key.has_value() && key->code == code;
}

// One connection, made afresh when it starts.
struct Connection {
    // The last four bytes below 0x80 (not BS) received.
    char last_four[last_four_length] = {' ', ' ', ' ', ' '};
    bool capture_active = false;          // capture_text is being filled
    size_t capture_count = 0;             // characters taken so far
    size_t script_step = 0;               // the step of the execution script being played
    uint64_t script_hold_until = 0;       // program clock; the script waits until then for the
                                          // unit's answer to the opening break (0: not waiting)
    uint8_t script_expected = 0;          // the reply awaited before the next step; 0: none
    bool append_capture_pending = false;  // at the next ':' two captured characters are collected
    bool step_line_captured = false;      // capture_text was taken from the line the step reads
    std::string collected_digits;         // hex digits gathered by the script
    bool upload_active = false;           // received bytes go into the source
    uint32_t upload_dropped = 0;          // bytes of the upload the full source could not take
    bool exit_requested = false;          // the connection ends after this pass
    bool unit_prompt_seen = false;        // the last byte shown was ':'
    bool escape_exits = true;             // ESC ends the connection instead of being sent
    bool unit_ready = false;              // the unit has announced itself in this connection
};

struct Link {
    // Kept between connections: these fields outlive a connection. A new
    // connection replaces only `connection`, empties capture_text and forgets
    // the last byte received; an interrupted download is kept (its long break
    // is still due), except under EXEC, whose script resets the unit itself.
    bool exec_mode = false;    // the execution script is being played (set by EXEC only)
    std::string capture_text;  // up to 3 characters the unit sent after "[P]=" (and, during
                               // EXEC, after "7FE " or "7FF "): its program counter
    PendingKey pending_key;
    int last_received = no_byte;        // the last byte received, or no_byte
    bool download_interrupted = false;  // a space or Ctrl-B stopped the download: a long
                                        // break is due
    bool break_active = false;  // a break signal is being sent: received bytes are discarded

    Connection connection;  // the open connection
};

// The key read from the keyboard as the link holds it: characters in upper case.
Key pending_key_of(Key key);
