// From a memory image to a source in the assembler's own syntax that
// assembles back to exactly the image's bytes at exactly their addresses:
// the code found from the vectors and the entries, data between it, labels
// at every target and every data address an instruction refers to, EQU lines
// for the chip's registers the code uses and for referenced addresses that
// carry no line of the image, ORG lines where the addresses jump, and each
// line's comment its address. Unprogrammed 00 bytes of a dump are left out
// unless code or a vector holds them. The user's analysis (analysis.h) names
// addresses, comments lines and forces readings. Fields stand in the columns
// of the examples (label 1, mnemonic 9, operand 14, comment 28); lines end
// CR LF. A source that would pass LOAD's 80000 bytes, or whose listing
// would pass the listing's 120000, is written compact (fields one blank
// apart, comments two), and if need be without comments; its heading says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disasm/analysis.h"
#include "disasm/memory_image.h"

struct DisassemblyOptions {
    std::vector<uint16_t> entries;          // code starts here too (--entry)
    const Analysis* analysis = nullptr;     // none
    std::vector<std::string> heading;       // comment lines at the top, without "* ";
                                            // a line on what the source gives back follows
};

constexpr uint32_t load_limit = 80000;         // the bytes LOAD takes into the source store
constexpr uint32_t listing_limit = 120000;     // the listing ASSEMBLE writes
constexpr uint32_t object_stream_limit = 4002; // the assembler's object stream
constexpr int assembler_symbol_limit = 501;    // the names its symbol table holds

struct DisassemblyResult {
    bool ok;
    std::string source;            // CR LF lines, when ok
    std::string message;           // what stops it, when not ok
    uint32_t object_stream_bytes;  // what assembling the source puts in the object stream
    uint32_t code_bytes;           // bytes written as instructions
    uint32_t instruction_count;
    uint32_t label_count;          // names the source defines, EQU lines included
    bool compact;                  // the compact layout was needed
    std::vector<std::string> notes;  // choices the user should hear of (shared names)
    MemoryImage image;             // what the source gives back: the input's bytes less the
                                   // unprogrammed 00 bytes left out (no code, no vector)
    uint32_t left_out;             // those unprogrammed bytes
};

DisassemblyResult disassemble(const MemoryImage& image, const DisassemblyOptions& options);
