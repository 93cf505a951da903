// Sending a part of the listing to the printer.
#pragma once

#include "core/text_file.h"

// The printer's status, then the range's bytes as one print: " NAME.ASM
// PRINTED" only when the printer accepted every byte, otherwise " ERROR ON "
// and the printer's name, with the error beep.
void print_range(const TextPieces& range);
