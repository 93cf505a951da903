// TARGET and EXEC of the main menu.
#pragma once

// The link's state as a new run has it: no pending key, no byte received,
// no captured program counter.
void reset_target_link();
// The plain serial terminal to the unit.
void target_command();
// The terminal with the execution script: the unit resets, clears, loads the
// object and runs it from its reset vector. With no object: " NOTHING TO
// EXECUTE" with the beep, and the port is not opened.
void exec_command();
