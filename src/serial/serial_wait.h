// Waiting without spinning: sleeps in poll() on the keyboard and the serial
// port until a key, a byte or a deadline comes. On the virtual clock of the
// tests the clock jumps to the first of them instead.
#pragma once

#include <cstdint>

enum class WakeOn {
    keys_and_line,  // a key, a byte or an event of the line, or the deadline
    line_only,      // a byte or an event of the line, or the deadline (keys stay unread)
};

// Returns at once when something it wakes on is already there. `deadline` is
// a program-clock time in microseconds; UINT64_MAX waits without one. In a
// script session a script that is over ends the session (KeyScriptEnded), as
// does a wait for which nothing can ever come. A terminating signal ends the
// wait at once with RunEnded (platform/termination.h).
void wait_for_input(uint64_t deadline, WakeOn wake);
