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

bool (*write_give_up)() = nullptr;

// Milliseconds from now to `target`, rounded up, so that a wait never ends
// just before its time; -1 for no target.
int milliseconds_until(uint64_t target) {
    if (target == UINT64_MAX) return -1;
    const uint64_t now = clock_microseconds();
    if (target <= now) return 0;
    const uint64_t milliseconds =
        (target - now + microseconds_per_millisecond - 1) / microseconds_per_millisecond;
    return static_cast<int>(std::min<uint64_t>(milliseconds, INT32_MAX));
}

// The virtual clock: jump to the first moment something can happen.
void wait_virtually(uint64_t target) {
    if (target == UINT64_MAX) throw KeyScriptEnded{};
    const uint64_t now = clock_microseconds();
    if (target > now) clock_wait_microseconds(target - now);
}

void wait_in_poll(uint64_t target, bool keys) {
    // A key that is typed (keyboard readable) wakes the wait; the keys the
    // terminal has already taken in do not.
    // A terminating signal wakes the wait at once.
    pollfd descriptors[3] = {{termination_descriptor(), POLLIN, 0}};
    nfds_t count = 1;
    const int keyboard = keys ? keyboard_descriptor() : -1;
    if (keyboard >= 0) descriptors[count++] = pollfd{keyboard, POLLIN, 0};
    const int line = serial_descriptor();
    if (line >= 0) descriptors[count++] = pollfd{line, POLLIN, 0};
    const int timeout = milliseconds_until(target);
    if (timeout == 0) return;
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
        if (wake == WakeOn::line_and_typing) {
            const uint64_t key = keyboard_next_key_microseconds();
            if (key > clock_microseconds()) target = std::min(target, key);
        }
        wait_virtually(target);
        return;
    }
    wait_in_poll(target, wake != WakeOn::line_only);
}

void serial_set_write_give_up(bool (*give_up)()) {
    write_give_up = give_up;
}

bool serial_write_given_up() {
    return write_give_up != nullptr && write_give_up();
}

bool serial_write_wait(uint64_t target) {
    termination_check();
    if (serial_write_given_up()) return false;
    const uint64_t now = clock_microseconds();
    if (clock_is_virtual()) {
        // A key of the script that comes before the target wakes the wait.
        const uint64_t key = keyboard_next_key_microseconds();
        const uint64_t wake = key > now && key < target ? key : target;
        if (wake > now && wake != UINT64_MAX) clock_wait_microseconds(wake - now);
    } else {
        pollfd descriptors[2] = {{termination_descriptor(), POLLIN, 0}};
        nfds_t count = 1;
        const int keyboard = keyboard_descriptor();
        if (keyboard >= 0 && write_give_up != nullptr) {
            descriptors[count++] = pollfd{keyboard, POLLIN, 0};
        }
        if (poll(descriptors, count, milliseconds_until(target)) < 0 && errno != EINTR) {
            clock_wait_milliseconds(1);
        }
        termination_check();
    }
    return !serial_write_given_up();
}
