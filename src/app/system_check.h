// `quillmor --check`: one line for each thing the program will use, with
// what was found and what to do: the configuration, the terminal, each
// serial port the configuration or the environment names, each printer
// likewise, the drive directories and the recovery place. Nothing is opened
// that could change a device (a serial device is looked at, not opened).
#pragma once

#include <string>
#include <vector>

enum class CheckState {
    ok,       // can be used
    problem,  // named by the configuration or the environment, and cannot be used
    not_set,  // not set: reported, and counts for nothing
};

struct CheckLine {
    CheckState state;
    std::string thing;   // "COM1 (/dev/ttyS0)"
    std::string found;   // what was found
    std::string advice;  // what to do; "" when there is nothing to do
};

// Reads QUILLMOR.CFG of the current directory and looks at everything.
std::vector<CheckLine> system_check();
// The lines for standard output: "ok       THING: FOUND", "problem  THING:
// FOUND; ADVICE", "not set  THING: FOUND".
std::string check_text(const std::vector<CheckLine>& lines);
// 0 when no line is a problem, 1 otherwise.
int check_status(const std::vector<CheckLine>& lines);
