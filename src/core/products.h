// What ASSEMBLE and the record translators make from the source for the rest
// of the program: the listing (a text store and its line count), the object
// stream, and the error mark the editor opens at. The makers are given the
// records to fill and return the mark; they add to the records only through
// the appends here, and these calls empty them. The run's own are
// listing_buffer and `products`.
#pragma once

#include <cstdint>

#include "base/unit_protocol.h"
#include "core/text_store.h"

constexpr uint32_t object_buffer_size = 4002;

// Where a failed assembly or translation stopped: the next EDIT opens the
// source at that line while error_flag stays set.
struct ErrorMark {
    bool error_flag = false;                     // the assembly or translation failed
    TextPos error_line_position = text_start();  // start of the failing source line
};

struct Products {
    // The object stream in the format of formats/object_stream.h.
    uint8_t object_buffer[object_buffer_size];
    uint16_t object_length = 0;           // bytes in object_buffer; 0 = no object
    uint16_t object_data_byte_count = 0;  // data bytes the stream carries
    uint32_t listing_line_count = 0;      // CR LF pairs written to the listing
    ErrorMark error_mark;                 // the mark of the last assembly or translation
};

// The run's products, beside the run's listing_buffer.
extern Products products;

// The listing and the object stream emptied; the error mark stays.
void clear_products(TextStore& listing, Products& made);
// The listing, the object stream and the error mark discarded.
void discard_products(TextStore& listing, Products& made);
// The run's products discarded (after LOAD, CREATE, or an edit of the source).
inline void discard_products() {
    discard_products(listing_buffer, products);
}

// Appends whole records to the object stream and counts their data bytes.
// Records that would carry the stream past object_buffer_size are refused:
// false, and nothing is appended.
bool object_append(Products& made, const uint8_t* records, uint32_t count);

// Appends one byte to the end of the listing; false, and nothing written,
// when the listing store is full. Inline: the assembler writes the listing
// byte by byte.
inline bool listing_append(TextStore& listing, uint8_t byte) {
    return append_byte(listing, byte, listing_capacity);
}
// Appends `count` bytes to the end of the listing, as many as fit; false when
// the store could not take them all.
bool listing_append_bytes(TextStore& listing, const uint8_t* bytes, uint32_t count);
// Ends the listing line with CR LF and counts it; false when the store
// refused a byte.
bool listing_end_line(TextStore& listing, Products& made);
