#include "printer/printer_limits.h"

#include <time.h>

#include "platform/termination.h"

namespace {

constexpr int64_t nanoseconds_per_millisecond = 1'000'000;
constexpr int64_t milliseconds_per_second = 1000;

// The overall limit of a print and what the print in progress has used of
// it. One print runs at a time, and its waits in every printer backend read
// the deadline, so the record lives here rather than in each backend's call.
struct PrintBudget {
    uint32_t base_limit = printer_overall_base_milliseconds;
    uint32_t per_byte_limit = printer_milliseconds_per_byte;
    int64_t started = 0;
    uint64_t accepted = 0;
};
PrintBudget budget;

}  // namespace

void printer_set_overall_limit(uint32_t base_milliseconds, uint32_t milliseconds_per_byte) {
    budget.base_limit = base_milliseconds;
    budget.per_byte_limit = milliseconds_per_byte;
}

int64_t printer_now_milliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * milliseconds_per_second +
           now.tv_nsec / nanoseconds_per_millisecond;
}

void print_limits_start() {
    budget.started = printer_now_milliseconds();
    budget.accepted = 0;
}

void print_limits_accepted(uint64_t count) {
    budget.accepted += count;
}

int64_t print_limits_deadline() {
    return budget.started + budget.base_limit +
           static_cast<int64_t>(budget.accepted * budget.per_byte_limit);
}

bool print_limits_stop() {
    termination_drain();
    return termination_signal() != 0 || printer_now_milliseconds() >= print_limits_deadline();
}

int print_limits_signal_descriptor() {
    return termination_descriptor();
}
