// Assembling a disassembly and comparing its object with the image.
#include "disasm/round_trip.h"

#include <cstdio>

#include "assembler/assembler.h"
#include "assembler/assembler_output.h"
#include "assembler/assembler_state.h"
#include "assembler/messages.h"
#include "assembler/object_records.h"
#include "core/products.h"
#include "core/text_store.h"

namespace {

std::string hex3(uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "%03X", value);
    return text;
}

// The line, counted from 1, that error_line_position points into.
uint32_t failing_line(const std::string& source) {
    const uint32_t end = linear_index(error_line_position);
    uint32_t line = 1;
    for (uint32_t i = 0; i < end && i < source.size(); ++i) line += source[i] == '\n';
    return line;
}

}  // namespace

RoundTripResult check_round_trip(const std::string& source, const MemoryImage& image) {
    if (source.size() > source_capacity) {
        return {false, "the source's " + std::to_string(source.size()) +
                           " bytes do not fit the source store's " +
                           std::to_string(source_capacity)};
    }
    write_text(source_buffer, text_start(), reinterpret_cast<const uint8_t*>(source.data()),
               static_cast<uint32_t>(source.size()));
    set_text_length(source_buffer, static_cast<uint32_t>(source.size()));
    assembler_use_sink(nullptr);
    assemble_source();
    if (error_flag) {
        return {false, "the assembler stops at line " + std::to_string(failing_line(source)) +
                           ": " + std::string(message_of(assembler.error_code).words)};
    }
    static ObjectImage object;
    if (!image_from_stream(object_buffer, object_length, object)) {
        return {false, "the assembler's object stream does not read back"};
    }
    for (uint32_t address = 0; address < image_size; ++address) {
        const bool in_image = address < chip_address_count && image.present[address];
        if (object.loaded[address] != in_image) {
            return {false, in_image ? "the assembler gives no byte at " + hex3(address)
                                    : "the assembler gives a byte at " + hex3(address) +
                                          ", where the image has none"};
        }
        if (in_image && object.bytes[address] != image.bytes[address]) {
            return {false, "the assembler gives " + hex3(object.bytes[address]).substr(1) +
                               " at " + hex3(address) + ", where the image has " +
                               hex3(image.bytes[address]).substr(1)};
        }
    }
    return {true, ""};
}
