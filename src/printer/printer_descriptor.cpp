// Printers reached through a descriptor: a printer device node, with its
// status read by LPGETSTATUS, and a file that prints are appended to.
// Nothing here blocks: the descriptor is opened and written without
// blocking, and a printer that takes nothing (no reader on a FIFO, a device
// that stopped taking bytes) for the stall limit fails the print, as does
// one past the print's overall limit or a terminating signal
// (printer_limits.h): every wait here sleeps in poll() on the printer and
// the signal's descriptor.
#include <errno.h>
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "printer/printer_backend.h"
#include "printer/printer_limits.h"

namespace {

// How often a FIFO without a reader is tried again, and how long a wait for
// a descriptor that polls writable but takes nothing sleeps.
constexpr int retry_milliseconds = 50;

// The print open on a device or a file, and how long a stalled write waits.
// One print is open at a time, between the backend's open, write and
// finish calls (the table of backends gives them no state of their own).
struct DescriptorPrint {
    int print_descriptor = -1;
    uint32_t stall_limit_milliseconds = printer_stall_milliseconds;
};
DescriptorPrint open_print;

int64_t now_milliseconds() {
    return printer_now_milliseconds();
}

// The time left until `deadline` or the print's overall limit, at most one
// retry interval.
int wait_before(int64_t deadline) {
    const int64_t until = std::min(deadline, print_limits_deadline());
    return static_cast<int>(std::clamp<int64_t>(until - now_milliseconds(), 0, retry_milliseconds));
}

// Sleeps, waking at once for a terminating signal.
void sleep_milliseconds(int milliseconds) {
    pollfd signal_wake{print_limits_signal_descriptor(), POLLIN, 0};
    poll(&signal_wake, 1, milliseconds);
}

// The status bits a ready printer shows (Linux names of the port's lines).
constexpr int ready_mask = LP_PBUSY | LP_POUTPA | LP_PSELECD | LP_PERRORP;
constexpr int ready_bits = LP_PBUSY | LP_PSELECD | LP_PERRORP;
// usblp devices carry the USB printer class status, which has no busy bit.
constexpr unsigned int usb_printer_major = 180;

bool device_reports_busy(int descriptor) {
    struct stat status;
    return fstat(descriptor, &status) != 0 || major(status.st_rdev) != usb_printer_major;
}

bool device_ready(const std::string& path) {
    // Not blocking: a parallel port driver may refuse or hold a blocking
    // open while the printer is off or out of paper.
    const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return false;
    int status = 0;
    bool ready;
    if (ioctl(descriptor, LPGETSTATUS, &status) == 0) {
        ready = lp_status_ready(status, device_reports_busy(descriptor));
    } else {
        // A device without the status query counts as ready once it opens.
        ready = errno == ENOTTY || errno == EINVAL;
    }
    close(descriptor);
    return ready;
}

bool file_ready(const std::string& path) {
    std::filesystem::path directory = std::filesystem::path(path).parent_path();
    if (directory.empty()) directory = ".";
    std::error_code error;
    return std::filesystem::is_directory(directory, error) && access(directory.c_str(), W_OK) == 0;
}

bool is_fifo(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Opens without blocking. A FIFO refuses a writer while no reader has it
// open (ENXIO): it is tried again until a reader comes or the stall limit.
bool open_descriptor(const std::string& path, int flags) {
    if (open_print.print_descriptor >= 0) return false;
    const int64_t deadline = now_milliseconds() + open_print.stall_limit_milliseconds;
    for (;;) {
        open_print.print_descriptor =
            open(path.c_str(), flags | O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (open_print.print_descriptor >= 0) return true;
        if (print_limits_stop()) return false;
        if (errno == EINTR) continue;
        if (errno != ENXIO || !is_fifo(path) || now_milliseconds() >= deadline) return false;
        sleep_milliseconds(wait_before(deadline));
    }
}

bool device_open(const std::string& path, const std::string&) {
    return open_descriptor(path, 0);
}

bool file_open(const std::string& path, const std::string&) {
    return open_descriptor(path, O_CREAT | O_APPEND);
}

// A write with SIGPIPE held back: a reader that went away fails the print
// with EPIPE instead of ending the program.
ssize_t write_without_sigpipe(const uint8_t* bytes, uint32_t count) {
    sigset_t pipe_signal;
    sigset_t previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe_signal, &previous);
    sigset_t pending;
    sigpending(&pending);
    const bool already_pending = sigismember(&pending, SIGPIPE) == 1;
    const ssize_t written = write(open_print.print_descriptor, bytes, count);
    const int error = errno;
    if (written < 0 && error == EPIPE && !already_pending) {
        const timespec no_wait{0, 0};
        sigtimedwait(&pipe_signal, nullptr, &no_wait);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

// Every byte, in order, without blocking: a write that stops short goes on
// with the rest once the descriptor is writable; a printer that takes
// nothing for the stall limit, or a write that fails, ends the print. A
// descriptor that says writable but takes nothing (a driver without poll)
// is tried again after a short sleep, never in a spin.
bool write_descriptor(const uint8_t* bytes, uint32_t count) {
    int64_t deadline = now_milliseconds() + open_print.stall_limit_milliseconds;
    bool said_writable = false;
    while (count > 0) {
        const ssize_t written = write_without_sigpipe(bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<uint32_t>(written);
            print_limits_accepted(static_cast<uint64_t>(written));
            deadline = now_milliseconds() + open_print.stall_limit_milliseconds;
            said_writable = false;
            if (print_limits_stop()) return false;
            continue;
        }
        if (print_limits_stop()) return false;
        if (written < 0 && errno == EINTR) continue;
        if (written == 0 || errno != EAGAIN) return false;
        if (now_milliseconds() >= deadline) return false;
        if (said_writable) {
            sleep_milliseconds(wait_before(deadline));
            said_writable = false;
            continue;
        }
        pollfd watched[2] = {{open_print.print_descriptor, POLLOUT, 0},
                             {print_limits_signal_descriptor(), POLLIN, 0}};
        said_writable =
            poll(watched, 2, wait_before(deadline)) > 0 && (watched[0].revents & POLLOUT) != 0;
    }
    return true;
}

bool finish_descriptor(bool) {
    const int closed = close(open_print.print_descriptor);
    open_print.print_descriptor = -1;
    return closed == 0;
}

}  // namespace

void printer_set_stall_limit(uint32_t milliseconds) {
    open_print.stall_limit_milliseconds = milliseconds;
}

bool lp_status_ready(int status, bool reports_busy) {
    const int mask = reports_busy ? ready_mask : ready_mask & ~LP_PBUSY;
    const int wanted = reports_busy ? ready_bits : ready_bits & ~LP_PBUSY;
    return (status & mask) == wanted;
}

const PrinterBackend printer_device_backend{device_ready, device_open, write_descriptor,
                                            finish_descriptor};
const PrinterBackend printer_file_backend{file_ready, file_open, write_descriptor,
                                          finish_descriptor};
