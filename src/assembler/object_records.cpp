#include "assembler/object_records.h"

#include <cstring>

#include "base/hex.h"
#include "core/products.h"
#include "formats/object_stream.h"

namespace {

void put_hex_byte(std::string& out, uint8_t value) {
    out.push_back(hex_digit(value >> 4));
    out.push_back(hex_digit(value));
}

// A run of loaded addresses [start, end), at most record_data_limit long.
bool next_run(const ObjectImage& image, uint32_t& start, uint32_t& end) {
    while (start < image_size && !image.loaded[start]) ++start;
    if (start == image_size) return false;
    end = start;
    while (end < image_size && image.loaded[end] && end - start < record_data_limit) ++end;
    return true;
}

// S-records close with the ones' complement of the byte sum, Intel HEX
// records with its two's complement.
enum class Checksum : uint8_t { ones_complement, twos_complement };

// One record: the prefix, then the bytes of `fields` and `data` as hex
// pairs, then the checksum over them.
void put_record(std::string& out, const char* prefix, const uint8_t* fields, int field_count,
                const uint8_t* data, uint32_t data_count, Checksum checksum) {
    out += prefix;
    uint32_t sum = 0;
    for (int i = 0; i < field_count; ++i) {
        put_hex_byte(out, fields[i]);
        sum += fields[i];
    }
    for (uint32_t i = 0; i < data_count; ++i) {
        put_hex_byte(out, data[i]);
        sum += data[i];
    }
    bool ones = checksum == Checksum::ones_complement;
    put_hex_byte(out, static_cast<uint8_t>(ones ? ~sum : 0x100 - (sum & 0xFF)));
    out += "\r\n";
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
        uint32_t count = end - start;
        uint8_t fields[3] = {static_cast<uint8_t>(count + 3), static_cast<uint8_t>(start >> 8),
                             static_cast<uint8_t>(start)};
        put_record(out, "S1", fields, 3, image.bytes + start, count, Checksum::ones_complement);
    }
    const uint8_t end_fields[3] = {3, 0, 0};
    put_record(out, "S9", end_fields, 3, nullptr, 0, Checksum::ones_complement);
    return out;
}

std::string intel_hex_from_image(const ObjectImage& image) {
    std::string out;
    uint32_t start = 0, end = 0;
    for (; next_run(image, start, end); start = end) {
        uint32_t count = end - start;
        uint8_t fields[4] = {static_cast<uint8_t>(count), static_cast<uint8_t>(start >> 8),
                             static_cast<uint8_t>(start), 0x00};
        put_record(out, ":", fields, 4, image.bytes + start, count, Checksum::twos_complement);
    }
    const uint8_t end_fields[4] = {0, 0, 0, 0x01};
    put_record(out, ":", end_fields, 4, nullptr, 0, Checksum::twos_complement);
    return out;
}
