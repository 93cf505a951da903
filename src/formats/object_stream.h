// The object stream, as the assembler and the record translation write it,
// the link sends it and the unit's L command takes it: a data byte other
// than 0x00 stands for itself, 0x00 0x00 is a data byte 0x00, 0x00 0x01 H L
// sets the load address, 0x00 0xFF ends the object (the byte codes are in
// base/unit_protocol.h). The writers put a record's bytes into a caller's
// buffer; the reader takes a stream one byte at a time, as it arrives over
// the line, and says what each byte completed.
#pragma once

#include <cstdint>

#include "base/unit_protocol.h"

// The most bytes each record takes.
constexpr uint32_t object_data_byte_size = 2;  // 0x00 is doubled
constexpr uint32_t object_address_record_size = 4;
constexpr uint32_t object_end_record_size = 2;

// Each writes its record at `out` and returns how many bytes it took.
uint32_t put_object_data_byte(uint8_t* out, uint8_t value);
uint32_t put_object_address_record(uint8_t* out, uint16_t address);
uint32_t put_object_end_record(uint8_t* out);

enum class ObjectReaderState : uint8_t {
    data,          // expecting a data byte or 0x00
    escape,        // after 0x00
    address_high,  // after 0x00 0x01
    address_low,   // after 0x00 0x01 H
    ended,         // after 0x00 0xFF: later bytes are not read
};

struct ObjectStreamReader {
    ObjectReaderState state = ObjectReaderState::data;
    uint8_t address_high = 0;  // H of an address record being read
};

enum class ObjectEvent : uint8_t {
    none,          // the byte is part of a record not yet complete
    data,          // a data byte (`value`)
    address,       // the load address is now `address`
    end,           // the end record
    unknown_pair,  // 0x00 and a byte no writer puts after it
};

struct ObjectStep {
    ObjectEvent event;
    uint8_t value;     // data
    uint16_t address;  // address
};

// Takes the next byte of the stream.
ObjectStep object_stream_take(ObjectStreamReader& reader, uint8_t byte);
