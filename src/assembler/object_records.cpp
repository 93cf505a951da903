#include "assembler/object_records.h"

#include <cstring>

#include "formats/hex_records.h"
#include "formats/object_stream.h"

namespace {

// A run of loaded addresses [start, end), at most record_data_limit long.
// The gap before it is found with memchr: a small program leaves most of the
// 64K addresses empty, and a byte-by-byte scan of them cost a small run more
// than its assembly.
bool next_run(const ObjectImage& image, uint32_t& start, uint32_t& end) {
    static_assert(sizeof(bool) == 1, "loaded[] is searched as bytes");
    if (start >= image_size) return false;
    const void* found = std::memchr(image.loaded + start, true, image_size - start);
    if (found == nullptr) return false;
    start = static_cast<uint32_t>(static_cast<const bool*>(found) - image.loaded);
    end = start;
    while (end < image_size && image.loaded[end] && end - start < record_data_limit) ++end;
    return true;
}

}  // namespace

bool image_from_stream(const uint8_t* stream, uint32_t length, ObjectImage& image) {
    std::memset(image.loaded, 0, sizeof image.loaded);
    ObjectStreamReader reader;
    uint32_t address = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const ObjectStep step = object_stream_take(reader, stream[i]);
        switch (step.event) {
            case ObjectEvent::none:
                break;
            case ObjectEvent::data:
                if (address >= image_size) return false;
                image.bytes[address] = step.value;
                image.loaded[address] = true;
                ++address;
                break;
            case ObjectEvent::address:
                address = step.address;
                break;
            case ObjectEvent::end:
                return true;
            case ObjectEvent::unknown_pair:
                return false;
        }
    }
    // A record the stream's end cut short.
    return reader.state == ObjectReaderState::data;
}

std::string s_records_from_image(const ObjectImage& image) {
    std::string out;
    uint32_t start = 0, end = 0;
    for (; next_run(image, start, end); start = end) {
        append_s_record(out, '1', static_cast<uint16_t>(start), image.bytes + start, end - start);
    }
    append_s_record(out, '9', 0x0000, nullptr, 0);
    return out;
}

std::string intel_hex_from_image(const ObjectImage& image) {
    std::string out;
    uint32_t start = 0, end = 0;
    for (; next_run(image, start, end); start = end) {
        append_intel_hex_record(out, 0x00, static_cast<uint16_t>(start), image.bytes + start,
                                end - start);
    }
    append_intel_hex_record(out, 0x01, 0x0000, nullptr, 0);
    return out;
}
