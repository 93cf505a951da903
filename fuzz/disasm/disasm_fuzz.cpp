// Random records, object streams, raw images and analysis files through the
// disassembler: whatever reads must disassemble to a source that the
// assembler turns back into exactly the image's bytes, or be refused for
// the object stream's size with a figure over it; nothing else may happen.
// The first byte chooses what the rest is: 0 record text or an object
// stream, 1 a raw image (its second byte the origin's page, its third
// whether 00 bytes are kept), 2 an analysis file over a fixed program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "disasm/analysis.h"
#include "disasm/disassembler.h"
#include "disasm/image_input.h"
#include "disasm/round_trip.h"

namespace {

void check(const MemoryImage& image, const DisassemblyOptions& options) {
    const DisassemblyResult result = disassemble(image, options);
    if (!result.ok) {
        const bool too_many_names =
            options.analysis != nullptr &&
            options.analysis->names.size() > size_t(assembler_symbol_limit);
        if (!too_many_names && result.object_stream_bytes <= object_stream_limit) std::abort();
        return;
    }
    if (result.source.size() > load_limit) std::abort();
    if (!check_round_trip(result.source, result.image).ok) std::abort();
}

// A small program with code, data between routines and its vectors.
MemoryImage fixed_program() {
    static const uint8_t code[] = {0xA6, 0xFF, 0xB7, 0x04, 0xCD, 0x00, 0x90, 0x20, 0xFE, 0x48,
                                   0x45, 0x4C, 0x4C, 0x4F, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
    static const uint8_t routine[] = {0x3C, 0x10, 0x26, 0x02, 0x3F, 0x00, 0x81, 0x80};
    MemoryImage image;
    for (size_t k = 0; k < sizeof code; ++k) {
        image.bytes[0x80 + k] = code[k];
        image.present[0x80 + k] = true;
    }
    for (size_t k = 0; k < sizeof routine; ++k) {
        image.bytes[0x90 + k] = routine[k];
        image.present[0x90 + k] = true;
    }
    const uint8_t vectors[] = {0x00, 0x97, 0x00, 0x97, 0x00, 0x97, 0x00, 0x80};
    for (size_t k = 0; k < sizeof vectors; ++k) {
        image.bytes[0x7F8 + k] = vectors[k];
        image.present[0x7F8 + k] = true;
    }
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    switch (data[0] % 3) {
        case 0:
        case 1: {
            const bool raw = data[0] % 3 == 1;
            const ImageReadOptions options{raw, static_cast<uint16_t>((data[1] % 8) << 8),
                                           (data[2] & 1) != 0};
            const ImageReadResult read = read_image(rest, options);
            if (!read.ok) {
                if (read.message.empty()) std::abort();
                return 0;
            }
            check(read.image, {});
            break;
        }
        default: {
            Analysis analysis;
            const AnalysisError error = read_analysis(rest, 0, analysis);
            if (error.failed) {
                if (error.message.empty() || error.place.line == 0) std::abort();
                return 0;
            }
            DisassemblyOptions options;
            options.analysis = &analysis;
            check(fixed_program(), options);
            break;
        }
    }
    return 0;
}
