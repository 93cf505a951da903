// Which bytes of an image are code: the program followed from its entries
// (the vectors' targets, the user's entries) along every path through
// branches, BRSET/BRCLR, JSR/BSR, SWI and JMP. BRA, JMP, RTS, RTI and an
// opcode outside the instruction set end a path; the others go on to the
// next instruction. A path also ends where it meets a byte the image does
// not hold or the user's data, at three unprogrammed 00 bytes of a dump
// (the empty memory), and at an instruction the image cuts off there. The chip's 11-bit program counter decides where a path goes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "disasm/memory_image.h"

// What a path met at an address.
enum class CodeMark : uint8_t {
    none,
    instruction,  // an instruction starts here
    illegal,      // a path reached an opcode outside the instruction set
    cut_off,      // a path reached an instruction whose bytes the image does not all hold
};

// The vectors of the MC68705P3, high byte first, and what each is for.
struct ChipVector {
    uint16_t address;
    const char* what;
};
inline constexpr ChipVector chip_vectors[] = {
    {0x7F8, "timer vector"},
    {0x7FA, "external interrupt vector"},
    {0x7FC, "SWI vector"},
    {0x7FE, "reset vector"},
};
constexpr uint16_t vectors_start = 0x7F8;

struct CodeMap {
    std::array<CodeMark, chip_address_count> marks{};
    std::array<bool, chip_address_count> indexed_jump{};  // JMP or JSR through X here
};

// `entries`: addresses code starts at (any, those the image does not hold
// are passed over); `not_code`: addresses no path enters.
CodeMap find_code(const MemoryImage& image, const std::vector<uint16_t>& entries,
                  const std::array<bool, chip_address_count>& not_code);

// The targets of the vectors the image holds whole, 11 bits each (not those
// a dump leaves unprogrammed).
std::vector<uint16_t> vector_entries(const MemoryImage& image);
