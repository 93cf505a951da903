// The PC clock: ticks at 18.2 per second and timed waits. Tests use a
// virtual clock that advances only when asked, so no test sleeps.
#pragma once

#include <cstdint>

constexpr double ticks_per_second = 18.2;

// Ticks since the start of the run.
uint32_t clock_ticks();
// Milliseconds since the start of the run.
uint64_t clock_milliseconds();
// Waits the given time (the real clock sleeps; the virtual one advances).
void clock_wait_milliseconds(uint32_t milliseconds);
void clock_use_virtual(bool is_virtual);
bool clock_is_virtual();
void clock_advance_milliseconds(uint32_t milliseconds);
