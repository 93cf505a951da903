#include "core/products.h"

#include <cstring>

#include "base/ascii.h"
#include "formats/object_stream.h"

uint8_t object_buffer[object_buffer_size];
uint16_t object_length = 0;
uint16_t object_data_byte_count = 0;
uint32_t listing_line_count = 0;
bool error_flag = false;
TextPos error_line_position = text_start();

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

void clear_products() {
    make_empty(listing_buffer);
    listing_line_count = 0;
    object_length = 0;
    object_data_byte_count = 0;
}

void discard_products() {
    clear_products();
    error_flag = false;
}

bool object_append(const uint8_t* records, uint32_t count) {
    if (object_length + count > object_buffer_size) return false;
    std::memcpy(object_buffer + object_length, records, count);
    object_length = static_cast<uint16_t>(object_length + count);
    object_data_byte_count =
        static_cast<uint16_t>(object_data_byte_count + data_bytes_in(records, count));
    return true;
}

bool listing_append_bytes(const uint8_t* bytes, uint32_t count) {
    return append_bytes(listing_buffer, bytes, count, listing_capacity) == count;
}

bool listing_end_line() {
    if (!listing_append(byte_cr) || !listing_append(byte_lf)) return false;
    ++listing_line_count;
    return true;
}
