// The clock of the run and timed waits. Tests use a
// virtual clock that advances only when asked, so no test sleeps.
#pragma once

#include <cstdint>

// Milliseconds since the start of the run.
uint64_t clock_milliseconds();
// Waits the given time (the real clock sleeps; the virtual one advances).
void clock_wait_milliseconds(uint32_t milliseconds);
void clock_use_virtual(bool is_virtual);
