// Reads an object stream (formats/object_stream.h) into the unit's memory,
// one byte at a time, as the L command receives it. The load address starts
// at 0; a pair no writer makes (0x00 and another byte) carries no data and
// is passed over rather than stopping the load. A data byte the unit cannot store (above
// 0x7FF, or in the bootstrap ROM) is counted as out of range.
#pragma once

#include <cstdint>

#include "chip/chip.h"
#include "formats/object_stream.h"

namespace sim {

struct LoadCounts {
    uint32_t loaded;        // bytes stored
    uint32_t out_of_range;  // bytes not stored
};

struct ObjectLoader {
    ObjectStreamReader reader;
    uint32_t address;  // the load address of the next data byte
    LoadCounts counts;
};

void object_loader_start(ObjectLoader& loader);
// Takes one byte of the stream; returns true when it ended the object.
bool object_loader_take(ObjectLoader& loader, Cpu& cpu, uint8_t byte);
// Stores one data byte at an address for any loader, counting it.
void load_data_byte(Cpu& cpu, LoadCounts& counts, uint32_t address, uint8_t value);

}  // namespace sim
