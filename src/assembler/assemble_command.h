// ASSEMBLE from the main menu: the assembly of the current source, its lines
// on the screen and its failure with the error beep.
#pragma once

// Prints "ASSEMBLE " name " PASS 1" at column 1 of the cursor's row (where
// the menu's prompt stood), then " PASS 2" and " TOTAL ERRORS 0", or a
// diagnostic; the cursor is hidden.
void assemble_command();
