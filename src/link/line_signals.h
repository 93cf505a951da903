// The polling points of the link and the break signals it sends.
#pragma once

#include <cstdint>

// A polling point: what the line has delivered is queued, and the receive
// handler takes it while receive events are enabled.
void poll_receive();
// Waits `milliseconds` while polling (keys stay unread).
void timed_wait(uint32_t milliseconds);

// Break 0.5 s, then release: the opening break and the short break.
void send_short_break();
// Break 0.5 s, release 0.2 s, break 0.5 s, then release.
void send_long_break();
