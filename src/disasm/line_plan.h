// The lines of a disassembly before they are written: each a run of the
// image's bytes and how it is written. Code found by code_finder.h becomes
// instruction lines unless the assembler could not give its bytes back from
// one (bytes that end one instruction and start another, an illegal opcode,
// an instruction cut off): those bytes become FCB lines with a remark. The
// rest is data: FDB for words (the vectors, the user's words), FCC for runs
// of printable text, FCB lines of a few bytes otherwise. Every address in
// `line_starts` starts a line, so that a label can stand there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "disasm/code_finder.h"
#include "disasm/memory_image.h"

enum class LineKind : uint8_t { instruction, bytes, text, words };

// How the user asked bytes to be read, per address.
enum class ForcedKind : uint8_t { none, data, text, words };

struct PlannedLine {
    uint16_t address;
    uint8_t length;      // bytes of the image on the line
    LineKind kind;
    std::string remark;  // why bytes that were code are written as FCB, or ""
};

using AddressFlags = std::array<bool, chip_address_count>;

// The instruction lines and the FCB lines that stand for code that cannot be
// written as instructions, in address order.
std::vector<PlannedLine> plan_code_lines(const MemoryImage& image, const CodeMap& code);

// All lines in address order: `code_lines` and the data between them.
std::vector<PlannedLine> plan_lines(const MemoryImage& image,
                                    const std::vector<PlannedLine>& code_lines,
                                    const std::array<ForcedKind, chip_address_count>& forced,
                                    const AddressFlags& line_starts);

constexpr int fcb_items_per_line = 4;
constexpr int fcc_characters_per_line = 32;
constexpr int fcc_shortest_run = 4;  // shorter printable runs stay FCB

inline bool is_printable(uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E;
}
