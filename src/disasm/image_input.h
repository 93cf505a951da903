// The inputs of a disassembly as a memory image: Motorola S-records (S1 data
// and S9 end, S0 and S5 passed over), Intel HEX (types 00 and 01), the
// object stream quillmor-asm --object writes, or a raw binary image placed
// at an origin. Records are checked whole (hex digits, length, checksum);
// bytes outside 000-7FF, and a record that puts a different byte where an
// earlier one put one, are errors naming the record's line (or the stream's
// byte). A raw image's 00 bytes are unprogrammed (memory_image.h), unless
// they are kept; records' bytes are all kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "disasm/memory_image.h"

enum class ImageKind : uint8_t { s_records, intel_hex, object_stream, raw };

struct ImageReadOptions {
    bool raw;         // the bytes are a raw image at `origin`
    uint16_t origin;  // where a raw image's first byte goes
    bool keep_zeros;  // a raw image's 00 bytes are bytes of the image
};

struct ImageReadResult {
    bool ok;
    ImageKind kind;
    MemoryImage image;
    uint32_t line;        // the record's line (1 on), when not ok; 0: no line
    std::string message;  // what is wrong, when not ok
};

// Record text is told from an object stream by its bytes: a stream always
// holds 00 bytes (its escape and its end record), record text never does.
ImageReadResult read_image(std::string_view input, const ImageReadOptions& options);

const char* image_kind_name(ImageKind kind);
