#include "assembler/object_records.h"

#include <cstring>

#include "base/hex.h"
#include "core/products.h"

namespace {

void put_hex_byte(std::string& out, uint8_t value) {
    out.push_back(hex_digit(value >> 4));
    out.push_back(hex_digit(value));
}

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
    uint32_t address = 0;
    for (uint32_t i = 0; i < length; ++i) {
        uint8_t value = stream[i];
        if (value == object_escape) {
            if (++i == length) return false;
            uint8_t kind = stream[i];
            if (kind == object_end_record) return true;
            if (kind == object_address_record) {
                if (i + 2 >= length) return false;
                address = static_cast<uint32_t>(stream[i + 1]) << 8 | stream[i + 2];
                i += 2;
                continue;
            }
            if (kind != object_escape) return false;
        }
        if (address >= image_size) return false;
        image.bytes[address] = value;
        image.loaded[address] = true;
        ++address;
    }
    return true;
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
