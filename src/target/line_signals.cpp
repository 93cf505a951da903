#include "target/line_signals.h"

#include "platform/clock.h"
#include "serial/serial_port.h"
#include "serial/serial_wait.h"
#include "target/link_state.h"
#include "target/receive_handler.h"

namespace {

constexpr uint32_t break_milliseconds = 500;
constexpr uint32_t release_milliseconds = 200;
constexpr uint64_t microseconds_per_millisecond = 1000;

void hold_break() {
    serial_set_break(true);
    timed_wait(break_milliseconds);
    serial_set_break(false);
}

}  // namespace

void poll_receive() {
    serial_poll();
    SerialEvent event;
    while (link.receive_events && serial_take_event(event)) receive_handler(event);
}

void timed_wait(uint32_t milliseconds) {
    const uint64_t deadline = clock_microseconds() + milliseconds * microseconds_per_millisecond;
    for (;;) {
        poll_receive();
        if (clock_microseconds() >= deadline) return;
        wait_for_input(deadline, WakeOn::line_only);
    }
}

void send_short_break() {
    hold_break();
}

void send_long_break() {
    hold_break();
    timed_wait(release_milliseconds);
    hold_break();
}
