// What printer.cpp asks of the kinds of printer: one table of functions per
// kind. One print is open at a time, so a backend keeps its state in its
// own file. `where` is the queue name (empty for the default destination)
// or the host path of the device or file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class PrinterKind { cups_queue, device, file };

struct PrinterTarget {
    PrinterKind kind;
    std::string where;
};

// The printer a name stands for, from its QUILLMOR_ variable.
PrinterTarget printer_target_of(std::string_view printer_name);

struct PrinterBackend {
    bool (*ready)(const std::string& where);
    bool (*open)(const std::string& where, const std::string& title);
    bool (*write)(const uint8_t* bytes, uint32_t count);
    // Ends the open print: `complete` false gives it up. True when the
    // printer accepted it whole.
    bool (*finish)(bool complete);
};

// How long a device or file printer may take nothing (a FIFO without a
// reader, a device that stopped taking bytes) before the print fails: the
// time-out the Linux parallel port driver itself gives a polled printer
// (LP_TIMEOUT_POLLED, 10 s), long enough for a printer that pauses to feed
// a page or warm up, short enough that the user is not held for long.
constexpr uint32_t printer_stall_milliseconds = 10000;
// Test hook: another stall limit for device and file printers.
void printer_set_stall_limit(uint32_t milliseconds);

// The report of a CUPS queue (empty: the default destination), from the
// scheduler; the one place that says what libcups itself could not do.
struct PrinterReport;
void cups_report(const std::string& queue, PrinterReport& report);

extern const PrinterBackend printer_cups_backend;
extern const PrinterBackend printer_device_backend;
extern const PrinterBackend printer_file_backend;

// Whether a parallel port status byte (LPGETSTATUS) says ready: selected,
// not busy, paper in, no error. USB printers report no busy bit, so for
// them `reports_busy` is false and that bit is not read.
bool lp_status_ready(int status, bool reports_busy);
