// TARGET and EXEC of the main menu.
#pragma once

#include "link/link_state.h"

// The link as a new run has it, a fresh record: no pending key, no byte
// received, no captured program counter.
void reset_target_link();
// The run's link as the last connection left it (what is kept between
// connections: the captured program counter, the mode, the pending key).
const Link& current_link();
// The plain serial terminal to the unit.
void target_command();
// The terminal with the execution script: the unit resets, clears, loads the
// object and runs it from its reset vector. With no object: " NOTHING TO
// EXECUTE" with the beep, and the port is not opened.
void exec_command();
