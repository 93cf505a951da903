// Decoding of what a terminal device reads with INPCK and PARMRK set:
// \377 \0 X marks a byte X received with a framing or parity error,
// \377 \0 \0 a received break, and \377 \377 a real 0xFF byte. A mark may be
// split across two reads, so the decoder keeps its state between calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "serial/serial_port.h"

enum class ParmrkState : uint8_t {
    plain,        // between marks
    after_mark,   // \377 read
    after_error,  // \377 \0 read: the next byte is the faulty one
};

struct ParmrkDecoder {
    ParmrkState state;
};

// The most events one input byte can produce (a lone \377 followed by a
// plain byte gives both back as data).
constexpr size_t parmrk_events_per_byte = 2;

// Decodes `count` bytes; writes the events to `events`, which must have room
// for parmrk_events_per_byte * count of them, and returns how many.
size_t parmrk_decode(ParmrkDecoder& decoder, const uint8_t* bytes, size_t count,
                     SerialEvent* events);
