// The serial port the target link talks through: one port open at a time,
// 8N1 at a standard speed, no flow control, a receive queue filled at the
// link's polling points. Port COMn maps through QUILLMOR_COMn: unset, empty
// or `sim` selects the simulated unit in this process, with the line's byte
// times modelled on the program clock; `sim:FILE` the same unit with the
// stimulus file FILE driving its pins in each run (chip/stimulus.h);
// anything else is a device path opened with termios.
//
// serial_open        opens `port_name` ("COM1" .. "COM9", any case) at
//                    `speed_text` (decimal, a standard rate such as "9600").
//                    opened: the port is open and its receive queue empty.
//                    unavailable: no such port or device, or another program
//                    holds it, or a stimulus file that cannot be read.
//                    link_error: any other failure (a speed that is not a
//                    standard rate, not a terminal, refused settings, a
//                    stimulus file with a line the unit cannot read). Fails with link_error while a
//                    port is open; on failure nothing stays open or changed.
// serial_close       waits until the bytes written have left, restores the
//                    device's previous settings and closes it; queued
//                    events are discarded. Nothing when no port is open.
// serial_is_open     whether a port is open.
// serial_write_byte  sends one byte. Waits, sleeping, while two bytes are
//                    still on their way, so that a sender can stop within
//                    about one byte time; received bytes are queued during
//                    the wait. False (the byte dropped) when no port is open
//                    or the line has failed.
// serial_set_break   holds the transmit line in break (on) or releases it.
//                    False when no port is open or the device refused it.
// serial_poll        moves what the line has delivered into the receive
//                    queue. Bytes stay queued, in order, until taken.
// serial_take_event  takes the oldest queued event; false when none.
// serial_queued_events  how many events wait to be taken.
// serial_descriptor  the descriptor to wait on with poll() for received
//                    bytes; -1 for the simulated unit, for a failed line and
//                    when no port is open.
// serial_next_event_microseconds  program-clock time (clock_microseconds) by
//                    which the port should be polled again; UINT64_MAX when
//                    only its descriptor can tell (termios) or none is open.
// serial_byte_microseconds  the time one byte takes on the open port's line
//                    at its speed (8N1); 0 when no port is open.
//
// Receive events: a byte, or an error in its place (a framing or parity
// error, a received break, a byte lost because the queue was full, a line
// that failed). The queue holds serial_queue_capacity events, enough for a
// whole upload; when it is full newer bytes are dropped and one error event
// marks the loss, as a UART's overrun does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class SerialOpenResult {
    opened,
    unavailable,  // no such port or device, or another program holds it
    link_error,   // any other failure
};

struct SerialEvent {
    uint8_t byte;  // the byte received; for an error, what stood in its place
    bool error;
};

constexpr size_t serial_queue_capacity = 131072;

SerialOpenResult serial_open(std::string_view port_name, std::string_view speed_text);
// What the port name stands for, for messages: "COM1 (/dev/ttyS0)",
// "COM1 (the simulated unit)".
std::string serial_port_label(std::string_view port_name);
// Why the last serial_open failed, in words ("permission denied", "held by
// another program"); empty after one that opened.
const std::string& serial_open_failure();
void serial_close();
bool serial_is_open();
bool serial_write_byte(uint8_t byte);
bool serial_set_break(bool on);
void serial_poll();
bool serial_take_event(SerialEvent& event);
size_t serial_queued_events();
int serial_descriptor();
uint64_t serial_next_event_microseconds();
uint64_t serial_byte_microseconds();
