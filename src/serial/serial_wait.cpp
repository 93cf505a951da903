#include "serial/serial_wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/termination.h"
#include "serial/serial_port.h"

namespace {

constexpr uint64_t microseconds_per_millisecond = 1000;

// The virtual clock: jump to the first moment something can happen.
void wait_virtually(uint64_t target) {
    if (target == UINT64_MAX) throw KeyScriptEnded{};
    const uint64_t now = clock_microseconds();
    if (target > now) clock_wait_microseconds(target - now);
}

void wait_in_poll(uint64_t target, bool keys) {
    // A terminating signal wakes the wait at once.
    pollfd descriptors[3] = {{termination_descriptor(), POLLIN, 0}};
    nfds_t count = 1;
    const int keyboard = keys ? keyboard_descriptor() : -1;
    if (keyboard >= 0) descriptors[count++] = pollfd{keyboard, POLLIN, 0};
    const int line = serial_descriptor();
    if (line >= 0) descriptors[count++] = pollfd{line, POLLIN, 0};
    int timeout = -1;
    if (target != UINT64_MAX) {
        const uint64_t now = clock_microseconds();
        if (target <= now) return;
        // Rounded up, so that the wait never ends just before its time.
        const uint64_t milliseconds =
            (target - now + microseconds_per_millisecond - 1) / microseconds_per_millisecond;
        timeout = static_cast<int>(std::min<uint64_t>(milliseconds, INT32_MAX));
    }
    if (poll(descriptors, count, timeout) < 0 && errno != EINTR) {
        // A wait that cannot poll still must not spin.
        clock_wait_milliseconds(1);
    }
    termination_check();
}

}  // namespace

void wait_for_input(uint64_t deadline, WakeOn wake) {
    termination_check();
    const bool keys = wake == WakeOn::keys_and_line;
    if (keys && key_waiting()) return;
    uint64_t target = std::min(deadline, serial_next_event_microseconds());
    if (clock_is_virtual()) {
        if (keys && keyboard_script_over()) throw KeyScriptEnded{};
        if (keys) target = std::min(target, keyboard_next_key_microseconds());
        wait_virtually(target);
        return;
    }
    wait_in_poll(target, keys);
}
