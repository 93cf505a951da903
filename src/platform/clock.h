// The clock of the run and timed waits. Tests use a
// virtual clock that advances only when asked, so no test sleeps.
#pragma once

#include <cstdint>

// Milliseconds since the start of the run.
uint64_t clock_milliseconds();
// Microseconds since the start of the run (the serial line's byte times).
uint64_t clock_microseconds();
// Waits the given time (the real clock sleeps; the virtual one advances).
void clock_wait_milliseconds(uint32_t milliseconds);
void clock_wait_microseconds(uint64_t microseconds);
void clock_use_virtual(bool is_virtual);
// Whether waits advance the clock instead of sleeping.
bool clock_is_virtual();
