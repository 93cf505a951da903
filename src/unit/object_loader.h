// Reads an object stream into the unit's memory, one byte at a time, as the
// L command receives it: a byte other than 0x00 is data, 0x00 0x00 a data
// byte 0x00, 0x00 0x01 H L sets the load address, 0x00 0xFF ends the object.
// The load address starts at 0. A data byte the unit cannot store (above
// 0x7FF, or in the bootstrap ROM) is counted as out of range.
#pragma once

#include <cstdint>

#include "chip/chip.h"

namespace sim {

struct LoadCounts {
    uint32_t loaded;        // bytes stored
    uint32_t out_of_range;  // bytes not stored
};

enum class LoaderState : uint8_t {
    data,          // expecting a data byte or 0x00
    escape,        // after 0x00
    address_high,  // after 0x00 0x01
    address_low,   // after 0x00 0x01 H
    ended,         // after 0x00 0xFF
};

struct ObjectLoader {
    LoaderState state;
    uint32_t address;      // the load address of the next data byte
    uint8_t address_high;  // H of an address record being read
    LoadCounts counts;
};

void object_loader_start(ObjectLoader& loader);
// Takes one byte of the stream; returns true when it ended the object.
bool object_loader_take(ObjectLoader& loader, Cpu& cpu, uint8_t byte);
// Stores one data byte at an address for any loader, counting it.
void load_data_byte(Cpu& cpu, LoadCounts& counts, uint32_t address, uint8_t value);

}  // namespace sim
