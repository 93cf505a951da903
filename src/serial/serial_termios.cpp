// The serial port on a host terminal device: raw 8N1 at a standard speed, no
// flow control, RTS not asserted, breaks by ioctl, receive errors reported
// through PARMRK marks.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/termination.h"
#include "serial/serial_backend.h"
#include "serial/serial_parmrk.h"
#include "serial/serial_receive_queue.h"
#include "serial/serial_wait.h"

namespace {

constexpr int bytes_left_in_driver = 1;  // the write waits while more are queued
constexpr size_t read_chunk = 256;

struct TermiosPort {
    int fd = -1;
    termios saved;              // the settings before the port was opened
    uint64_t byte_nanoseconds;  // one byte time at the line's speed
    ParmrkDecoder decoder;
    bool failed;            // a read or write failed: the device is gone
    bool failure_reported;  // the error event for it is queued
};

TermiosPort port;

// Words for the errno of a failed open of the device.
std::string open_error_words(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "permission denied";
        case ENOENT:
            return "no such device";
        case ENXIO:
        case ENODEV:
            return "no such device (or it is switched off)";
        case EBUSY:
            return "device busy";
        default:
            return std::strerror(error);
    }
}

SerialOpenResult result_of_open_error(int error) {
    serial_note_open_failure(open_error_words(error));
    switch (error) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case EBUSY:
            return SerialOpenResult::unavailable;
        default:
            return SerialOpenResult::link_error;
    }
}

// Raw 8N1, receiver on, modem lines ignored, no flow control; framing and
// parity errors and breaks come in as PARMRK marks.
termios line_settings(const termios& previous, speed_t speed) {
    termios settings = previous;
    cfmakeraw(&settings);
    settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY | IGNPAR | IGNBRK | BRKINT | ISTRIP);
    settings.c_iflag |= INPCK | PARMRK;
    // One byte satisfies a read; with O_NONBLOCK an empty queue then gives
    // EAGAIN, and a read of 0 bytes means the device hung up.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    return settings;
}

// tcsetattr succeeds when any part of a change took; read the settings back.
bool settings_took(int fd, const termios& wanted) {
    termios actual;
    if (tcgetattr(fd, &actual) != 0) return false;
    return cfgetospeed(&actual) == cfgetospeed(&wanted) &&
           cfgetispeed(&actual) == cfgetispeed(&wanted) &&
           (actual.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS)) == CS8 &&
           (actual.c_iflag & (IXON | IXOFF | PARMRK)) == PARMRK;
}

// Takes the device for this program: no other open while we hold it, and
// the lock other serial programs take. False when another program holds it.
bool take_exclusively(int fd, SerialOpenResult& failure) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        serial_note_open_failure("held by another program (a lock on the device)");
        failure = SerialOpenResult::unavailable;
        return false;
    }
    if (ioctl(fd, TIOCEXCL) != 0) {
        serial_note_open_failure("the device refuses exclusive use");
        failure = SerialOpenResult::link_error;
        return false;
    }
    return true;
}

SerialOpenResult termios_open(const std::string& device_path, const SerialRate& rate) {
    const int fd = open(device_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return result_of_open_error(errno);
    SerialOpenResult failure = SerialOpenResult::link_error;
    termios saved;
    if (!isatty(fd)) serial_note_open_failure("not a serial device (no terminal settings)");
    if (!isatty(fd) || !take_exclusively(fd, failure)) {
        close(fd);
        return failure;
    }
    if (tcgetattr(fd, &saved) != 0) {
        serial_note_open_failure("the device's settings cannot be read");
        ioctl(fd, TIOCNXCL);
        close(fd);
        return SerialOpenResult::link_error;
    }
    const termios settings = line_settings(saved, rate.code);
    if (tcsetattr(fd, TCSANOW, &settings) != 0 || !settings_took(fd, settings)) {
        serial_note_open_failure("the device refuses the line settings (8N1 at this speed)");
        tcsetattr(fd, TCSANOW, &saved);
        ioctl(fd, TIOCNXCL);
        close(fd);
        return SerialOpenResult::link_error;
    }
    // RTS stays low; a device without modem lines (a pseudo-terminal) refuses.
    const int rts = TIOCM_RTS;
    ioctl(fd, TIOCMBIC, &rts);
    tcflush(fd, TCIOFLUSH);

    port.fd = fd;
    port.saved = saved;
    port.byte_nanoseconds = serial_byte_nanoseconds(rate.baud);
    port.decoder = ParmrkDecoder{ParmrkState::plain};
    port.failed = false;
    port.failure_reported = false;
    return SerialOpenResult::opened;
}

uint64_t byte_microseconds() {
    constexpr uint64_t nanoseconds_per_microsecond = 1000;
    return port.byte_nanoseconds / nanoseconds_per_microsecond + 1;
}

// Lets the bytes still in the driver leave, for as long as they take at the
// line's speed and a little more, then drops what a device that takes
// nothing still holds: the close never waits longer, and never throws (it
// also runs at the end of a run cut short by a signal).
void drain_within_bytes_time() {
    constexpr uint64_t drain_margin_microseconds = 100000;
    int queued = 0;
    if (ioctl(port.fd, TIOCOUTQ, &queued) != 0) queued = 0;
    const uint64_t limit = uint64_t(queued > 0 ? queued : 0) * byte_microseconds() +
                           drain_margin_microseconds;
    const timespec pause{0, static_cast<long>(port.byte_nanoseconds)};
    for (uint64_t waited = 0; waited < limit; waited += byte_microseconds()) {
        if (ioctl(port.fd, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
        if (termination_signal() != 0) break;
        ppoll(nullptr, 0, &pause, nullptr);
    }
    tcflush(port.fd, TCOFLUSH);
}

void termios_close() {
    drain_within_bytes_time();
    tcsetattr(port.fd, TCSANOW, &port.saved);
    ioctl(port.fd, TIOCNXCL);
    close(port.fd);
    port.fd = -1;
}

// Keeps at most a byte or two in the driver, so that a sender notices a key
// within one byte time; the line itself runs at full speed. False when the
// write is given up.
bool wait_for_driver_queue() {
    int queued = 0;
    while (ioctl(port.fd, TIOCOUTQ, &queued) == 0 && queued > bytes_left_in_driver) {
        if (!serial_write_wait(clock_microseconds() + byte_microseconds())) return false;
    }
    return true;
}

// A device that takes nothing holds the write until the connection is left
// (the bytes the driver holds are then dropped) or a signal ends the run.
bool termios_write_byte(uint8_t byte) {
    if (port.failed) return false;
    bool waited = wait_for_driver_queue();
    while (waited) {
        const ssize_t written = write(port.fd, &byte, 1);
        if (written == 1) return true;
        termination_check();
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN) {
            waited = serial_write_wait(clock_microseconds() +
                                       std::max<uint64_t>(byte_microseconds(), 1000));
            continue;
        }
        port.failed = true;
        return false;
    }
    tcflush(port.fd, TCOFLUSH);
    return false;
}

bool termios_set_break(bool on) {
    return ioctl(port.fd, on ? TIOCSBRK : TIOCCBRK) == 0;
}

void termios_poll() {
    SerialReceiveQueue& queue = serial_receive_queue();
    uint8_t bytes[read_chunk];
    SerialEvent events[read_chunk * parmrk_events_per_byte];
    while (!port.failed) {
        const ssize_t count = read(port.fd, bytes, sizeof bytes);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EAGAIN) break;
        if (count <= 0) {
            port.failed = true;
            break;
        }
        const size_t decoded =
            parmrk_decode(port.decoder, bytes, static_cast<size_t>(count), events);
        for (size_t index = 0; index < decoded; ++index) receive_queue_push(queue, events[index]);
    }
    if (port.failed && !port.failure_reported) {
        receive_queue_push(queue, SerialEvent{0, true});
        port.failure_reported = true;
    }
}

// A failed device reports itself ready for ever; the link stops waiting on it.
int termios_descriptor() {
    return port.failed ? -1 : port.fd;
}

uint64_t termios_next_event_microseconds() {
    return UINT64_MAX;
}

}  // namespace

const SerialBackend serial_termios_backend = {
    termios_open,
    termios_close,
    termios_write_byte,
    termios_set_break,
    termios_poll,
    termios_descriptor,
    termios_next_event_microseconds,
};
