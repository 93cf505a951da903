// The limits every print keeps, whatever the printer: a wait in which the
// printer takes nothing may last the stall limit (printer_backend.h), and
// the whole print may take printer_overall_base_milliseconds plus
// printer_milliseconds_per_byte for each byte the printer has accepted, so
// that a printer that keeps taking a byte now and then (a print server that
// trickles) cannot hold the program for ever, while a slow printer that
// prints ten bytes a second or more never trips it. A terminating signal
// (platform/termination.h) ends every wait of a print at once. A print
// that runs out of either, or is cut short by a signal, fails as any other
// printer failure does.
#pragma once

#include <cstdint>

// Half a minute for a printer to warm up or feed paper, then the pace of
// the slowest printer worth waiting for: ten bytes a second.
constexpr uint32_t printer_overall_base_milliseconds = 30000;
constexpr uint32_t printer_milliseconds_per_byte = 100;

// Test hook: other overall limits.
void printer_set_overall_limit(uint32_t base_milliseconds, uint32_t milliseconds_per_byte);

// Milliseconds on the monotonic clock (printers keep real time, also under
// the virtual clock of the session tests).
int64_t printer_now_milliseconds();
// A print starts: its overall limit counts from now.
void print_limits_start();
// The printer accepted `count` more bytes of it.
void print_limits_accepted(uint64_t count);
// The time by which the print must be over.
int64_t print_limits_deadline();
// Whether the print must stop now: its overall limit is over, or a
// terminating signal was noted.
bool print_limits_stop();
// The descriptor that becomes readable on a terminating signal, for poll().
int print_limits_signal_descriptor();
