#include "core/products.h"

#include <cstring>

#include "base/ascii.h"
#include "formats/object_stream.h"

namespace {

// The data bytes among whole records.
uint32_t data_bytes_in(const uint8_t* records, uint32_t count) {
    ObjectStreamReader reader;
    uint32_t data = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const ObjectEvent event = object_stream_take(reader, records[k]).event;
        if (event == ObjectEvent::data) ++data;
        if (event == ObjectEvent::end) reader = ObjectStreamReader{};
    }
    return data;
}

}  // namespace

void clear_products(TextStore& listing, Products& made) {
    make_empty(listing);
    made.listing_line_count = 0;
    made.object_length = 0;
    made.object_data_byte_count = 0;
}

void discard_products(TextStore& listing, Products& made) {
    clear_products(listing, made);
    made.error_mark = ErrorMark{};
}

bool object_append(Products& made, const uint8_t* records, uint32_t count) {
    if (made.object_length + count > object_buffer_size) return false;
    std::memcpy(made.object_buffer + made.object_length, records, count);
    made.object_length = static_cast<uint16_t>(made.object_length + count);
    made.object_data_byte_count =
        static_cast<uint16_t>(made.object_data_byte_count + data_bytes_in(records, count));
    return true;
}

bool listing_append_bytes(TextStore& listing, const uint8_t* bytes, uint32_t count) {
    return append_bytes(listing, bytes, count, listing_capacity) == count;
}

bool listing_end_line(TextStore& listing, Products& made) {
    if (!listing_append(listing, byte_cr) || !listing_append(listing, byte_lf)) return false;
    ++made.listing_line_count;
    return true;
}
