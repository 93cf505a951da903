// What ASSEMBLE and the record translators make from the source for the rest
// of the program: the listing (listing_buffer and its line count), the object
// stream, and the error mark the editor opens at. This module owns them: the
// makers add to them only through its appends, and it empties them.
#pragma once

#include <cstdint>

#include "base/unit_protocol.h"
#include "core/text_store.h"

// The object stream in the format of formats/object_stream.h.
constexpr uint32_t object_buffer_size = 4002;
extern uint8_t object_buffer[object_buffer_size];
extern uint16_t object_length;           // bytes in object_buffer; 0 = no object
extern uint16_t object_data_byte_count;  // data bytes the stream carries

extern uint32_t listing_line_count;  // CR LF pairs written to the listing

extern bool error_flag;              // the last assembly or translation failed
extern TextPos error_line_position;  // start of the failing source line

// The listing and the object stream emptied; the error mark stays.
void clear_products();
// The listing, the object stream and the error mark discarded (after LOAD,
// CREATE, or an edit of the source).
void discard_products();

// Appends whole records to the object stream and counts their data bytes.
// Records that would carry the stream past object_buffer_size are refused:
// false, and nothing is appended.
bool object_append(const uint8_t* records, uint32_t count);

// Appends one byte to the end of the listing; false, and nothing written,
// when the listing store is full. Inline: the assembler writes the listing
// byte by byte.
inline bool listing_append(uint8_t byte) {
    return append_byte(listing_buffer, byte, listing_capacity);
}
// Appends `count` bytes to the end of the listing, as many as fit; false when
// the store could not take them all.
bool listing_append_bytes(const uint8_t* bytes, uint32_t count);
// Ends the listing line with CR LF and counts it; false when the store
// refused a byte.
bool listing_end_line();
