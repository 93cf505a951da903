// The printer: maps a printer name to its kind and hands each call to the
// backend of that kind, keeping whether the open print has failed.
#include "printer/printer.h"

#include <sys/stat.h>

#include <cstdlib>

#include "base/ascii.h"
#include "printer/printer_backend.h"
#include "printer/printer_limits.h"

namespace {

constexpr std::string_view environment_prefix = "QUILLMOR_";
constexpr std::string_view cups_prefix = "cups:";

struct OpenPrint {
    const PrinterBackend* backend = nullptr;
    bool failed = false;
};

OpenPrint print;

const PrinterBackend& backend_of(PrinterKind kind) {
    switch (kind) {
        case PrinterKind::cups_queue:
            return printer_cups_backend;
        case PrinterKind::device:
            return printer_device_backend;
        default:
            return printer_file_backend;
    }
}

}  // namespace

PrinterTarget printer_target_of(std::string_view printer_name) {
    std::string variable(environment_prefix);
    for (char c : printer_name) variable.push_back(ascii_upper(c));
    const char* setting = std::getenv(variable.c_str());
    const std::string value = setting != nullptr ? setting : "";
    if (value.empty()) return PrinterTarget{PrinterKind::cups_queue, std::string()};
    if (value.compare(0, cups_prefix.size(), cups_prefix) == 0) {
        return PrinterTarget{PrinterKind::cups_queue, value.substr(cups_prefix.size())};
    }
    struct stat status;
    const bool is_device = stat(value.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
    return PrinterTarget{is_device ? PrinterKind::device : PrinterKind::file, value};
}

bool printer_ready(std::string_view printer_name) {
    const PrinterTarget target = printer_target_of(printer_name);
    // The query is the first wait of a print: it keeps the print's limits.
    print_limits_start();
    return backend_of(target.kind).ready(target.where);
}

bool printer_open(std::string_view printer_name, const std::string& title) {
    if (print.backend != nullptr) return false;
    const PrinterTarget target = printer_target_of(printer_name);
    const PrinterBackend& backend = backend_of(target.kind);
    print_limits_start();
    if (!backend.open(target.where, title)) return false;
    print = OpenPrint{&backend, false};
    return true;
}

bool printer_write(const uint8_t* bytes, uint32_t count) {
    if (print.backend == nullptr || print.failed) return false;
    if (count > 0 && !print.backend->write(bytes, count)) print.failed = true;
    return !print.failed;
}

bool printer_close() {
    if (print.backend == nullptr) return false;
    const bool complete = !print.failed;
    const bool accepted = print.backend->finish(complete);
    print = OpenPrint{};
    return complete && accepted;
}
