// The options of `quillmor-unit run`, in one table {name, argument, help}:
// the parsing (which names exist, which take an argument), --help, the usage
// line and the check of the manual page all read it, so they cannot drift.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace unit_tool {

struct UnitOption {
    const char* name;      // "--steps"
    const char* argument;  // "N", or nullptr for a flag
    const char* help;      // one or more lines, '\n' between them
};

inline constexpr UnitOption unit_options[] = {
    {"--object", nullptr, "IMAGE is an object stream, not record text"},
    {"--pc", "ADDR", "start at ADDR (hex) instead of the reset vector"},
    {"--steps", "N", "stop after N instructions"},
    {"--cycles", "N", "stop once N machine cycles have run"},
    {"--until", "ADDR", "stop when the PC reaches ADDR (hex)"},
    {"--until-halt", nullptr,
     "stop when the program loops on one instruction\n"
     "(HERE BRA HERE) and no interrupt can take it out"},
    {"--expect", "NAME=VALUE",
     "check when the run stops; NAME is A X SP CC PC,\n"
     "PORTA PORTB PORTC (latches), PINA PINB PINC (pins)\n"
     "or an address (010=04), VALUE in hex; CYCLES in\n"
     "decimal; STOP (the reason); repeatable"},
    {"--stimulus", "FILE", "levels on the input pins over time (the manual)"},
    {"--clock", "HZ", "the crystal, default 4000000; cycles at HZ / 4"},
    {"--irq-pin", "0|1", "the interrupt pin's level at the start (default 1)"},
    {"--dump", "START:END", "print memory START to END (hex), 16 bytes a line"},
    {"--trace", nullptr,
     "a line for each instruction executed, before the\n"
     "report: address, bytes, instruction, registers"},
    {"--vcd", "FILE", "write a value change dump of pins, ports, timer"},
    {"--vcd-pc", nullptr, "add the program counter to the dump"},
    {"--profile", "FILE", "write each executed address, its count, cycles"},
    {"--listing", "FILE", "with --profile: the listing with figures in front"},
    {"--help", nullptr, "this text"},
    {"--version", nullptr, "the name and version"},
};

// The row of the option named `name`, or nullptr.
const UnitOption* find_unit_option(std::string_view name);
// "usage: quillmor-unit run IMAGE [--object] [--pc ADDR] ...", wrapped at 80
// columns, each line ending with '\n'.
std::string unit_usage_text();
// The usage, what the command does and one entry per option.
std::string unit_help_text();

}  // namespace unit_tool
