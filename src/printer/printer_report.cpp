// The report of a printer for `quillmor --check` and the line after the run:
// what the name stands for and what was found there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/ascii.h"
#include "printer/printer.h"
#include "printer/printer_backend.h"

namespace {

std::string upper(std::string_view name) {
    std::string text;
    for (char c : name) text.push_back(ascii_upper(c));
    return text;
}

void device_report(std::string_view printer_name, const std::string& path, PrinterReport& report) {
    report.usable = printer_ready(printer_name);
    if (report.usable) {
        report.found = "the device is ready";
        return;
    }
    const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        report.found = std::string("the device cannot be opened: ") + std::strerror(errno);
        report.advice = errno == EACCES ? "ask to join the device's group (ls -l " + path +
                                              "; the lp group, as a rule)"
                                        : "is the printer connected and switched on?";
        return;
    }
    close(descriptor);
    report.found = "the device reports it is not ready (busy, off line, out of paper or an error)";
    report.advice = "look at the printer";
}

void file_report(const std::string& path, PrinterReport& report) {
    std::filesystem::path directory = std::filesystem::path(path).parent_path();
    if (directory.empty()) directory = ".";
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        report.usable = false;
        report.found = "the directory " + directory.string() + " does not exist";
        report.advice = "make it, or set QUILLMOR_LPTn to another file";
        return;
    }
    report.usable = access(directory.c_str(), W_OK) == 0;
    report.found = report.usable
                       ? "prints are appended to the file"
                       : "the directory " + directory.string() + " is not writable by you";
    if (!report.usable) report.advice = "set QUILLMOR_LPTn to a file in a directory of yours";
}

}  // namespace

PrinterReport printer_report(std::string_view printer_name) {
    const PrinterTarget target = printer_target_of(printer_name);
    PrinterReport report{false, upper(printer_name), "", ""};
    switch (target.kind) {
        case PrinterKind::cups_queue:
            report.what += target.where.empty() ? " (the CUPS default destination)"
                                                : " (CUPS queue " + target.where + ")";
            cups_report(target.where, report);
            break;
        case PrinterKind::device:
            report.what += " (" + target.where + ")";
            device_report(printer_name, target.where, report);
            break;
        case PrinterKind::file:
            report.what += " (the file " + target.where + ")";
            file_report(target.where, report);
            break;
    }
    return report;
}
