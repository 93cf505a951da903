#include "link/line_signals.h"

#include "link/receive_handler.h"
#include "platform/keyboard.h"
#include "platform/clock.h"
#include "serial/serial_port.h"
#include "serial/serial_wait.h"

namespace {

constexpr uint32_t break_milliseconds = 500;
constexpr uint32_t release_milliseconds = 200;
constexpr uint64_t microseconds_per_millisecond = 1000;

void hold_break(Link& link) {
    serial_set_break(true);
    timed_wait(link, break_milliseconds);
    serial_set_break(false);
}

}  // namespace

void poll_receive(Link& link) {
    serial_poll();
    SerialEvent event;
    while (serial_take_event(event)) receive_handler(link, event);
}

// Keys typed meanwhile stay to be read; Ctrl-] among them ends the wait
// and the connection at once.
void timed_wait(Link& link, uint32_t milliseconds) {
    const uint64_t deadline = clock_microseconds() + milliseconds * microseconds_per_millisecond;
    for (;;) {
        poll_receive(link);
        if (clock_microseconds() >= deadline || link.connection.exit_requested) return;
        if (key_typed_ahead(leave_key)) {
            keyboard_discard_through(leave_key);
            interrupt_upload(link.connection);
            link.connection.exit_requested = true;
            return;
        }
        wait_for_input(deadline, WakeOn::line_and_typing);
    }
}

void send_short_break(Link& link) {
    link.break_active = true;
    hold_break(link);
    link.break_active = false;
}

void send_long_break(Link& link) {
    link.break_active = true;
    hold_break(link);
    timed_wait(link, release_milliseconds);
    hold_break(link);
    link.break_active = false;
}
