#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {
using steady = std::chrono::steady_clock;
// The run's clock: the real one counted from the start of the run, or the
// virtual one a test run advances by hand. One per process, read by every
// wait of every layer, so it lives here rather than in each caller.
struct ClockState {
    const steady::time_point run_start = steady::now();
    bool is_virtual = false;
    uint64_t virtual_microseconds = 0;
};
ClockState run_clock;
constexpr uint64_t microseconds_per_millisecond = 1000;
}  // namespace

uint64_t clock_microseconds() {
    if (run_clock.is_virtual) return run_clock.virtual_microseconds;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(steady::now() - run_clock.run_start)
            .count());
}

uint64_t clock_milliseconds() {
    return clock_microseconds() / microseconds_per_millisecond;
}

void clock_wait_microseconds(uint64_t microseconds) {
    if (run_clock.is_virtual) {
        run_clock.virtual_microseconds += microseconds;
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void clock_wait_milliseconds(uint32_t milliseconds) {
    clock_wait_microseconds(uint64_t{milliseconds} * microseconds_per_millisecond);
}

void clock_use_virtual(bool use) {
    run_clock.is_virtual = use;
    run_clock.virtual_microseconds = 0;
}

bool clock_is_virtual() {
    return run_clock.is_virtual;
}
