// Printers reached through a descriptor: a printer device node, with its
// status read by LPGETSTATUS, and a file that prints are appended to.
#include <errno.h>
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

#include "platform/printer_backend.h"

namespace {

// The status bits a ready printer shows (Linux names of the port's lines).
constexpr int ready_mask = LP_PBUSY | LP_POUTPA | LP_PSELECD | LP_PERRORP;
constexpr int ready_bits = LP_PBUSY | LP_PSELECD | LP_PERRORP;
// usblp devices carry the USB printer class status, which has no busy bit.
constexpr unsigned int usb_printer_major = 180;

int print_descriptor = -1;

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

bool open_descriptor(const std::string& path, int flags) {
    if (print_descriptor >= 0) return false;
    print_descriptor = open(path.c_str(), flags | O_WRONLY | O_NOCTTY | O_CLOEXEC, 0666);
    return print_descriptor >= 0;
}

bool device_open(const std::string& path, const std::string&) {
    return open_descriptor(path, 0);
}

bool file_open(const std::string& path, const std::string&) {
    return open_descriptor(path, O_CREAT | O_APPEND);
}

// Every byte, in order: a write that stops short goes on with the rest, one
// that takes nothing or fails ends the print.
bool write_descriptor(const uint8_t* bytes, uint32_t count) {
    while (count > 0) {
        const ssize_t written = write(print_descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<uint32_t>(written);
    }
    return true;
}

bool finish_descriptor(bool) {
    const int closed = close(print_descriptor);
    print_descriptor = -1;
    return closed == 0;
}

}  // namespace

bool lp_status_ready(int status, bool reports_busy) {
    const int mask = reports_busy ? ready_mask : ready_mask & ~LP_PBUSY;
    const int wanted = reports_busy ? ready_bits : ready_bits & ~LP_PBUSY;
    return (status & mask) == wanted;
}

const PrinterBackend printer_device_backend{device_ready, device_open, write_descriptor,
                                            finish_descriptor};
const PrinterBackend printer_file_backend{file_ready, file_open, write_descriptor,
                                          finish_descriptor};
