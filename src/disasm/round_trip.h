// The disassembler's guarantee, checked: the source assembled in process by
// the very assembler of the program gives exactly the image's bytes at
// exactly their addresses, and nothing else. The check has a source store,
// a listing and products of its own, so the program's stay as they were.
#pragma once

#include <string>

#include "disasm/memory_image.h"

struct RoundTripResult {
    bool ok;
    std::string message;     // the first difference, or the assembler's error and line
    uint32_t object_length = 0;  // the bytes of the object stream the assembler made
};

RoundTripResult check_round_trip(const std::string& source, const MemoryImage& image);
