// The simulated target unit: the MC68705P3 CPU with its memory, and the
// unit's monitor (command interpreter, dialogs, breakpoints) as seen over
// the serial link. A plain record; the link events of sim_link.h act on it.
#pragma once

#include <cstdint>
#include <string>

#include "chip/chip.h"
#include "chip/stimulus.h"
#include "unit/object_loader.h"

namespace sim {

constexpr uint8_t breakpoint_count = 3;

// Where the monitor is: what the next received byte means.
enum class Dialog : uint8_t {
    prompt,          // ':' after a command; a command key
    delete_menu,     // "DELETE [B]REAKPOINT:"; B
    delete_number,   // "DELETE BREAKPOINT NR:"; 1-3
    delete_confirm,  // " CONFIRM:"; CR
    set_number,      // "SET BREAKPOINT NR:"; 1-3
    set_address,     // " ADR:"; hex digits, CR
    memory_address,  // "ADR:"; hex digits, CR
    memory_value,    // "aaa hh:"; hex digits, CR
    register_menu,   // "REG:"; P A X C S
    register_value,  // "PC:", "A:" ...; hex digits, CR
    execute_menu,    // "EXEC [R]UN [S]TEP:"; R S
    loading,         // after 0x80: object stream bytes
    upload_wait,     // after 0x82: waiting for 0x82 back
    running,         // a program runs; only a break reaches the unit
};
constexpr size_t dialog_count = static_cast<size_t>(Dialog::running) + 1;

// Hex digits typed in a dialog.
struct HexEntry {
    uint16_t value;
    uint8_t digits;      // typed so far
    uint8_t max_digits;  // 3 for addresses, 2 for bytes
};

struct Unit {
    Cpu cpu;
    // Breakpoint n + 1 is at breakpoints[n] when breakpoint_set[n].
    uint16_t breakpoints[breakpoint_count];
    bool breakpoint_set[breakpoint_count];

    Dialog dialog;
    HexEntry entry;
    uint8_t chosen;           // breakpoint index or register letter of a dialog
    uint16_t memory_address;  // address shown by the memory dialog
    ObjectLoader loader;
    bool scan_code_follows;  // a 0x00 came: the next byte is a PC scan code

    // Link clock and break detection, in microseconds since power-on.
    int64_t now;
    bool line_in_break;
    uint8_t breaks_in_sequence;  // breaks begun less than 0.3 s after a release
    int64_t last_break_end;
    int64_t upload_deadline;
    int64_t load_deadline;  // a load ends here unless another byte comes
    // A running program: cycles, steps, PC and time at the run's start; it
    // is paced so that cycles advance by one per microsecond.
    uint64_t run_start_cycles;
    uint64_t run_start_steps;
    uint16_t run_start_pc;
    int64_t run_start_time;

    std::string output;  // bytes sent to the link, not yet taken

    // The stimulus given to every run the R of V R starts, from its first
    // line with time 0 at the start of the run; none when has_stimulus is
    // false. It outlasts a power-on, as the wiring of a real unit would.
    Stimulus stimulus;
    bool has_stimulus = false;
};

}  // namespace sim
