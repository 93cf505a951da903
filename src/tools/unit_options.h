// The options of `quillmor-unit run`, in one table: the parsing (which
// names exist, which take an argument), --help, the usage line and the check
// of the manual page (tests/install) all read it, so they cannot drift.
#pragma once

#include <cstddef>
#include <iterator>

#include "tools/tool_options.h"

namespace unit_tool {

// The rows of unit_options, in order.
enum UnitOptionIndex : size_t {
    unit_option_object,
    unit_option_pc,
    unit_option_steps,
    unit_option_cycles,
    unit_option_until,
    unit_option_until_halt,
    unit_option_until_write,
    unit_option_exit_code,
    unit_option_expect,
    unit_option_stimulus,
    unit_option_clock,
    unit_option_irq_pin,
    unit_option_dump,
    unit_option_trace,
    unit_option_vcd,
    unit_option_vcd_pc,
    unit_option_vcd_signals,
    unit_option_vcd_from,
    unit_option_vcd_to,
    unit_option_gtkw,
    unit_option_uart_out,
    unit_option_profile,
    unit_option_listing,
    unit_option_symbols,
    unit_option_ram_fill,
    unit_option_unchecked,
    unit_option_warnings_as_errors,
    unit_option_help,
    unit_option_version,
    unit_option_count
};

inline constexpr ToolOption unit_options[] = {
    {"--object", nullptr, "IMAGE is an object stream, not record text", false},
    {"--pc", "ADDR", "start at ADDR instead of the reset vector", false},
    {"--steps", "N", "stop after N instructions", false},
    {"--cycles", "N", "stop once N machine cycles have run, or a time (20ms)", false},
    {"--until", "ADDR", "stop when the PC reaches ADDR", false},
    {"--until-halt", nullptr,
     "stop when the program loops on one instruction\n"
     "(HERE BRA HERE) and no interrupt can take it out", false},
    {"--until-write", "ADDR[=VALUE]",
     "stop after the first instruction that writes the\n"
     "byte at ADDR (with VALUE); STOP=WRITE", false},
    {"--exit-code", "ADDR",
     "the program ends the run by writing its verdict to\n"
     "ADDR: 00 passes, another value fails; STOP=EXIT", false},
    {"--expect", "NAME=VALUE",
     "check when the run stops; NAME is A X SP CC PC,\n"
     "PORTA PORTB PORTC (latches), PINA PINB PINC (pins),\n"
     "DDRA DDRB DDRC TDR TCR, or an address or symbol\n"
     "(010=04, TICKS=04), VALUE hex or a symbol; CYCLES\n"
     "decimal or a time; STOP (the reason); repeatable", false},
    {"--stimulus", "FILE", "levels on the input pins over time (the manual)", false},
    {"--clock", "HZ", "the crystal (4MHz, 500kHz, 3579545), default 4MHz;\ncycles at HZ / 4", false},
    {"--irq-pin", "0|1", "the interrupt pin's level at the start (default 1)", false},
    {"--dump", "START:END", "print memory START to END, 16 bytes a line", false},
    {"--trace", nullptr,
     "a line for each instruction executed, before the\n"
     "report: address, bytes, instruction, registers", false},
    {"--vcd", "FILE", "write a value change dump of pins, ports, timer", false},
    {"--vcd-pc", nullptr, "add the program counter to the dump", false},
    {"--vcd-signals", "LIST",
     "the dump's signals, as PA0,PB*,IRQ (default: the\n"
     "pins PA0-PC3, IRQ, TIMER, TIR, I; PORTA-C, DDRA-C,\n"
     "TDR and PC on request; DEFAULT for the default)", false},
    {"--vcd-from", "TIME", "the dump starts at TIME (cycles, or 5ms ...)", false},
    {"--vcd-to", "TIME", "the dump ends at TIME", false},
    {"--gtkw", "FILE",
     "the GTKWave save file of the dump (default: the\n"
     "dump's name with .gtkw; one the user changed is\n"
     "left as it is)", false},
    {"--uart-out", "PIN:BAUD[:FILE]",
     "decode 8N1 serial output on PIN (PB0:1200): the\n"
     "bytes in the report and in FILE (- for standard\n"
     "output); --expect UART=hex or UART=\"text\"", false},
    {"--profile", "FILE", "write each executed address, its count, cycles", false},
    {"--listing", "FILE",
     "the assembler's listing: its labels are names; with\n"
     "--profile, the listing with the figures in front", false},
    {"--symbols", "FILE", "the symbol file of quillmor-asm --symbols: names", false},
    {"--ram-fill", "HEX|random[:SEED]",
     "RAM starts as that byte, or random bytes from SEED\n"
     "(the report gives it); without it RAM starts as 00", false},
    {"--unchecked", nullptr,
     "leave out the checks made on every instruction (RAM\n"
     "read before written, stack wrap, stimulus on outputs)", false},
    {"--warnings-as-errors", nullptr, "a warning fails the run (status 1), as in CI", false},
    {"--help", nullptr, "this text", true},
    {"--version", nullptr, "the name and version", true},
};
static_assert(std::size(unit_options) == unit_option_count);

inline constexpr ToolOptions unit_tool_options{"quillmor-unit", "run IMAGE", unit_options,
                                               unit_option_count};

}  // namespace unit_tool
