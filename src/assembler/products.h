// What ASSEMBLE (and the record translators) leave for the rest of the
// program: the listing's line count, the object stream, and the error mark
// the editor opens at.
#pragma once

#include <cstdint>

#include "text/text_store.h"

// Object stream: a data byte other than 0x00 stands for itself; 0x00 0x00 is
// a data byte 0x00; 0x00 0x01 H L sets the load address; 0x00 0xFF ends it.
constexpr uint32_t object_buffer_size = 4002;
extern uint8_t object_buffer[object_buffer_size];
extern uint16_t object_length;           // bytes in object_buffer; 0 = no object
extern uint16_t object_data_byte_count;  // data bytes the stream carries

extern uint32_t listing_line_count;  // CR LF pairs written to the listing

extern bool error_flag;              // the last assembly or translation failed
extern TextPos error_line_position;  // start of the failing source line

// Discards the listing and the object stream (after LOAD, CREATE, or an
// edit of the source) and the error mark.
void discard_products();
