// The polling points of the link and the break signals it sends.
#pragma once

#include <cstdint>

#include "link/link_state.h"

// A polling point: what the line has delivered is queued, and the receive
// handler takes it.
void poll_receive(Link& link);
// Waits `milliseconds` while polling (keys stay unread).
void timed_wait(Link& link, uint32_t milliseconds);

// The break signals poll while they wait; the bytes received meanwhile are
// discarded (break_active is set for the whole signal).
// Break 0.5 s, then release: the opening break and the short break.
void send_short_break(Link& link);
// Break 0.5 s, release 0.2 s, break 0.5 s, then release.
void send_long_break(Link& link);
