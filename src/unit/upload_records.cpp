// The upload's S1/S9 records (formats/hex_records.h).
#include "unit/upload_records.h"

#include "formats/hex_records.h"

namespace sim {

namespace {

constexpr uint16_t record_span = 16;

}  // namespace

// Memory is sent in 16-byte rows; a row that is all 0x00 is left out, and a
// row is trimmed to its first and last byte that is not 0x00. Zero bytes
// inside a row are sent with it, so code (whose extended addresses begin
// with 0x00..0x07) comes out as whole rows rather than short fragments.
void append_upload_records(std::string& out, const Cpu& cpu) {
    for (uint32_t row = eprom_start; row <= eprom_end; row += record_span) {
        int first = -1;
        int last = -1;
        for (uint32_t i = 0; i < record_span; ++i) {
            if (cpu.memory[row + i] == 0) continue;
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
        }
        if (first < 0) continue;
        append_s_record(out, '1', static_cast<uint16_t>(row + first), &cpu.memory[row + first],
                        static_cast<size_t>(last - first + 1));
    }
    append_s_record(out, '9', 0x0000, nullptr, 0);
}

}  // namespace sim
