#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {
using steady = std::chrono::steady_clock;
const steady::time_point run_start = steady::now();
bool is_virtual = false;
uint64_t virtual_milliseconds = 0;
}  // namespace

uint64_t clock_milliseconds() {
    if (is_virtual) return virtual_milliseconds;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(steady::now() - run_start).count());
}

void clock_wait_milliseconds(uint32_t milliseconds) {
    if (is_virtual) {
        virtual_milliseconds += milliseconds;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void clock_use_virtual(bool use) {
    is_virtual = use;
    virtual_milliseconds = 0;
}
