// The disassembler's guarantee, checked: the source assembled in process by
// the very assembler of the program gives exactly the image's bytes at
// exactly their addresses, and nothing else. Uses the program's source store
// and products (core/products.h), as ASSEMBLE does.
#pragma once

#include <string>

#include "disasm/memory_image.h"

struct RoundTripResult {
    bool ok;
    std::string message;  // the first difference, or the assembler's error and line
};

RoundTripResult check_round_trip(const std::string& source, const MemoryImage& image);
