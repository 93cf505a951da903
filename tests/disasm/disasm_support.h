// Helpers for the disassembler's tests: a source assembled in process into
// a memory image, and a whole disassembly with its round-trip check.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembler.h"
#include "disasm/memory_image.h"

// Text with "\n" written for each CR LF.
std::string crlf_text(std::string_view lines);

// The image a source (CR LF lines) assembles to; `ok` false on an assembly error.
struct AssembledImage {
    bool ok;
    MemoryImage image;
    std::string error;
};
AssembledImage assemble_to_image(const std::string& source);

// Bytes placed at an address, for hand-made images.
struct Placed {
    uint16_t address;
    std::vector<uint8_t> bytes;
};
MemoryImage image_of(const std::vector<Placed>& pieces);

// A disassembly and its check; `checked` only when the source came back to the image.
struct Trip {
    DisassemblyResult result;
    bool checked;
    std::string check_message;
    uint32_t object_length;  // of the stream the check assembled
};
Trip disassemble_and_check(const MemoryImage& image, const DisassemblyOptions& options = {});

// The addresses of the lines whose mnemonic is an instruction (not a directive).
std::set<uint16_t> instruction_line_addresses(const std::string& source);

std::string read_whole_file(const std::string& path);
