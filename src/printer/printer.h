// The printer: a status query and a byte sink that is opened, written and
// closed. A printer name ("LPT1") maps through the environment variable
// QUILLMOR_ followed by the name in upper case (QUILLMOR_LPT1):
//
//   unset or empty      the CUPS default destination
//   cups:QUEUE          that CUPS queue ("cups:" alone: the default one)
//   a character device  that device node (/dev/usb/lp0, /dev/lp0)
//   any other path      a file, created when missing and appended to
//
// Queues take each print as one raw job that CUPS passes on unchanged.
//
// printer_ready  whether the printer can take a print now: a queue that
//                exists, is idle or processing and accepts jobs; a device
//                whose status says selected, not busy, paper in and no error
//                (a device without a status query: one that opens for
//                writing); a file whose directory is writable.
// printer_open   starts a print titled `title` (the job's name on a queue).
//                False, with nothing left open, when it cannot be started or
//                another print is open.
// printer_write  sends bytes in order; false when any of them was refused,
//                and from then on until the print is closed.
// printer_close  ends the print. True only when every byte written was
//                accepted; a print that failed is given up (a queued job is
//                cancelled). Nothing is left open either way.
//
// libcups is loaded when the first print or status query goes to a queue,
// never at start-up. printer_cups_installed says whether it can be (a
// machine without it prints to devices and files only: a queue is never
// ready there).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What a printer name stands for and whether it can print, in words, for
// `quillmor --check` and the line after the run: `what` names it ("LPT1
// (the CUPS default destination)"), `found` says what was found there,
// `advice` what to do when it cannot print ("" when it can).
struct PrinterReport {
    bool usable;
    std::string what;
    std::string found;
    std::string advice;
};
PrinterReport printer_report(std::string_view printer_name);

bool printer_ready(std::string_view printer_name);
bool printer_open(std::string_view printer_name, const std::string& title);
bool printer_write(const uint8_t* bytes, uint32_t count);
bool printer_close();

// The run-time name of libcups.
constexpr char printer_cups_library_name[] = "libcups.so.2";
bool printer_cups_installed();
// Test hook: load libcups from another file name (one that is not there
// stands for a machine without it), from the next query or print on.
void printer_set_cups_library_name(const std::string& name);
