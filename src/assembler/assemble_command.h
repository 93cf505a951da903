// ASSEMBLE from the main menu: the assembly of the current source, its lines
// on the screen and its failure with the error beep.
#pragma once

#include <string_view>

#include "assembler/assembler.h"

// Prints "ASSEMBLE " name " PASS 1" at column 1 of the cursor's row (where
// the menu's prompt stood), then " PASS 2" and " TOTAL ERRORS 0", or a
// diagnostic; the cursor is hidden. The listing and object stream go to the
// run's listing_buffer and products, and the run's error mark to the products,
// where the next EDIT finds it.
void assemble_command();
// The same run over the given records, its lines on the screen; the mark is
// only returned.
AssemblyResult assemble_on_screen(const TextStore& source, std::string_view file_name,
                                  TextStore& listing, Products& made);
