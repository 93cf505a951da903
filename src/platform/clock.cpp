#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {
using steady = std::chrono::steady_clock;
const steady::time_point run_start = steady::now();
bool is_virtual = false;
uint64_t virtual_microseconds = 0;
constexpr uint64_t microseconds_per_millisecond = 1000;
}  // namespace

uint64_t clock_microseconds() {
    if (is_virtual) return virtual_microseconds;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(steady::now() - run_start).count());
}

uint64_t clock_milliseconds() {
    return clock_microseconds() / microseconds_per_millisecond;
}

void clock_wait_microseconds(uint64_t microseconds) {
    if (is_virtual) {
        virtual_microseconds += microseconds;
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void clock_wait_milliseconds(uint32_t milliseconds) {
    clock_wait_microseconds(uint64_t{milliseconds} * microseconds_per_millisecond);
}

void clock_use_virtual(bool use) {
    is_virtual = use;
    virtual_microseconds = 0;
}

bool clock_is_virtual() {
    return is_virtual;
}
