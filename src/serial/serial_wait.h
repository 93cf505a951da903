// Waiting without spinning: sleeps in poll() on the keyboard and the serial
// port until a key, a byte or a deadline comes. On the virtual clock of the
// tests the clock jumps to the first of them instead.
#pragma once

#include <cstdint>

enum class WakeOn {
    keys_and_line,  // a key, a byte or an event of the line, or the deadline
    line_only,      // a byte or an event of the line, or the deadline (keys stay unread)
    line_and_typing,  // as line_only, and a key typed from now on (keys stay unread: the
                      // caller looks at them with key_typed_ahead)
};

// Returns at once when something it wakes on is already there. `deadline` is
// a program-clock time in microseconds; UINT64_MAX waits without one. In a
// script session a script that is over ends the session (KeyScriptEnded), as
// does a wait for which nothing can ever come. A terminating signal ends the
// wait at once with RunEnded (platform/termination.h).
void wait_for_input(uint64_t deadline, WakeOn wake);

// What a write that waits for room on the line asks after each wake-up:
// true gives the write up, its byte and those still queued for the line
// dropped (the connection is being left). nullptr: writes never give up.
void serial_set_write_give_up(bool (*give_up)());
// Waits for a write until program-clock time `target` (microseconds), or
// less: a key typed, or the terminal's input, wakes it at once. False when
// the write is to be given up. A terminating signal ends the wait with
// RunEnded. On the virtual clock the clock jumps to the target or to the
// next key of the script.
bool serial_write_wait(uint64_t target);
// Whether the write is to be given up now.
bool serial_write_given_up();
