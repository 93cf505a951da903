#include "core/products.h"

#include <cstring>

#include "base/ascii.h"

uint8_t object_buffer[object_buffer_size];
uint16_t object_length = 0;
uint16_t object_data_byte_count = 0;
uint32_t listing_line_count = 0;
bool error_flag = false;
TextPos error_line_position = text_start();

namespace {

constexpr uint32_t address_field_bytes = 2;  // H L of an address record

// The data bytes among whole records: every byte but the escapes and the
// records they open.
uint32_t data_bytes_in(const uint8_t* records, uint32_t count) {
    uint32_t data = 0;
    for (uint32_t k = 0; k < count; ++k) {
        if (records[k] != object_escape) {
            ++data;
            continue;
        }
        if (++k == count) break;
        if (records[k] == object_escape) {
            ++data;
        } else if (records[k] == object_address_record) {
            k += address_field_bytes;
        }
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
