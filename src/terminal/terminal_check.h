// What `quillmor --check` says of the terminal the program would run on:
// whether there is one (standard input or output, else /dev/tty), TERM and
// its description, the size against the least the program serves, and
// whether the locale is UTF-8.
#pragma once

#include <string>

struct TerminalCheck {
    bool usable;
    std::string found;   // "TERM=xterm-256color, 80 x 23, UTF-8"
    std::string advice;  // "" when usable
};

TerminalCheck terminal_check();
