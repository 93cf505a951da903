// Assembling a disassembly and comparing its object with the image.
#include "disasm/round_trip.h"

#include <memory>
#include <vector>

#include "assembler/assembler.h"
#include "assembler/messages.h"
#include "assembler/object_records.h"
#include "core/products.h"
#include "core/text_store.h"
#include "disasm/address_text.h"

namespace {

// The check's own source, listing and products, of the program's sizes, so
// that checking a disassembly leaves the program's run as it was. Made anew
// for each check (on the heap: they are hundreds of kilobytes).
constexpr uint32_t source_block2 = source_capacity + spare_storage_bytes - block1_size;
constexpr uint32_t listing_block2 = listing_capacity + spare_storage_bytes - block1_size;
struct CheckStores {
    std::vector<uint8_t> source_block1_bytes = std::vector<uint8_t>(block1_size);
    std::vector<uint8_t> source_block2_bytes = std::vector<uint8_t>(source_block2);
    std::vector<uint8_t> listing_block1_bytes = std::vector<uint8_t>(block1_size);
    std::vector<uint8_t> listing_block2_bytes = std::vector<uint8_t>(listing_block2);
    TextStore source{
        source_block1_bytes.data(), source_block2_bytes.data(), source_block2, 0, 0, 0};
    TextStore listing{
        listing_block1_bytes.data(), listing_block2_bytes.data(), listing_block2, 0, 0, 0};
    Products products;
    ObjectImage object;
};

// The line, counted from 1, that `position` points into.
uint32_t failing_line(const std::string& source, TextPos position) {
    const uint32_t end = linear_index(position);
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
    const auto stores = std::make_unique<CheckStores>();
    TextStore& check_source = stores->source;
    TextStore& check_listing = stores->listing;
    Products& check_products = stores->products;
    write_text(check_source, text_start(), reinterpret_cast<const uint8_t*>(source.data()),
               static_cast<uint32_t>(source.size()));
    set_text_length(check_source, static_cast<uint32_t>(source.size()));
    const AssemblyResult result =
        assemble_source(check_source, "CHECK.SRC", check_listing, check_products, nullptr);
    if (result.error_mark.error_flag) {
        return {false,
                "the assembler stops at line " +
                    std::to_string(failing_line(source, result.error_mark.error_line_position)) +
                    ": " + std::string(message_of(result.error_code).words)};
    }
    ObjectImage& object = stores->object;
    if (!image_from_stream(check_products.object_buffer, check_products.object_length, object)) {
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
            return {false, "the assembler gives " + hex3(object.bytes[address]).substr(1) + " at " +
                               hex3(address) + ", where the image has " +
                               hex3(image.bytes[address]).substr(1)};
        }
    }
    return {true, "", check_products.object_length};
}
