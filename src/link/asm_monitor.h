// The ASM monitor: a window of 8 listing rows above an "ASM>:" prompt,
// opened from the target terminal with "W". It starts at the listing line of
// the program counter the unit last reported, scrolls with Down, Up, PgDn
// and PgUp, and jumps to a label typed at the prompt.
#pragma once

#include <string>

enum class MonitorEnd {
    back_to_terminal,  // ESC with no label typed
    leave_connection,  // Ctrl-]: the connection ends too, as in the terminal
};

// Returns when ESC is pressed with no label typed, or Ctrl-] at any time
// (while "LABEL NOT FOUND" waits too), leaving ">:" at column 1 of the
// prompt row. With no listing it shows " NO ASM FILE" and ">:" and returns
// at once. The listing is only read; the source stays the current text.
// `program_counter`: the unit's last reported program counter (3 hex
// digits), or empty.
MonitorEnd asm_monitor(const std::string& program_counter);
