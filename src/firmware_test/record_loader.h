// Loads S1-S9 or Intel HEX record text into the unit's memory, byte for byte
// as the L command stores an object stream (load_data_byte). The kind is told
// by the first character of the text: 'S' or ':'.
#pragma once

#include <cstdint>
#include <string_view>

#include "chip/chip.h"
#include "unit/object_loader.h"

namespace sim {

struct RecordLoadResult {
    bool ok;
    uint32_t line;        // 1-based line of the fault, when not ok
    const char* message;  // what is wrong, when not ok
    LoadCounts counts;
};

RecordLoadResult load_record_text(Cpu& cpu, std::string_view text);

}  // namespace sim
