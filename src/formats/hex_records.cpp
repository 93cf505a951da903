// Writing and reading S-records and Intel HEX records.
#include "formats/hex_records.h"

#include <array>

#include "base/hex.h"

namespace {

constexpr char line_end[] = "\r\n";

// One record: the prefix, then `fields` and `data` as hex pairs, then the
// checksum over them.
template <typename Checksum>
void append_record(std::string& out, const char* prefix, const uint8_t* fields,
                   size_t field_count, const uint8_t* data, size_t data_count,
                   Checksum checksum) {
    out += prefix;
    uint32_t sum = 0;
    for (size_t i = 0; i < field_count; ++i) {
        append_hex(out, fields[i], 2);
        sum += fields[i];
    }
    for (size_t i = 0; i < data_count; ++i) {
        append_hex(out, data[i], 2);
        sum += data[i];
    }
    append_hex(out, checksum(sum), 2);
    out += line_end;
}

constexpr size_t max_record_bytes = 256;

struct RecordBytes {
    std::array<uint8_t, max_record_bytes> bytes;
    size_t count;
};

// Decodes pairs of hex digits; false on an odd count, a non-hex character
// or more bytes than a record can hold.
bool decode_hex(std::string_view digits, RecordBytes& out) {
    if (digits.size() % 2 != 0 || digits.size() / 2 > max_record_bytes) return false;
    out.count = digits.size() / 2;
    for (size_t i = 0; i < out.count; ++i) {
        const int high = hex_value(static_cast<uint8_t>(digits[2 * i]));
        const int low = hex_value(static_cast<uint8_t>(digits[2 * i + 1]));
        if (high < 0 || low < 0) return false;
        out.bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

uint32_t byte_sum(const RecordBytes& record) {
    uint32_t sum = 0;
    for (size_t i = 0; i < record.count; ++i) sum += record.bytes[i];
    return sum;
}

uint32_t big_endian(const RecordBytes& record, size_t first, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | record.bytes[first + i];
    return value;
}

void take_data(RecordLine& record, const RecordBytes& bytes, size_t first, size_t count) {
    record.data_count = count;
    for (size_t i = 0; i < count; ++i) record.data[i] = bytes.bytes[first + i];
}

}  // namespace

void append_s_record(std::string& out, char type, uint16_t address, const uint8_t* data,
                     size_t count) {
    const char prefix[] = {'S', type, '\0'};
    const uint8_t fields[3] = {static_cast<uint8_t>(count + 3), static_cast<uint8_t>(address >> 8),
                               static_cast<uint8_t>(address)};
    append_record(out, prefix, fields, 3, data, count,
                  [](uint32_t sum) { return static_cast<uint8_t>(~sum); });
}

void append_intel_hex_record(std::string& out, uint8_t type, uint16_t address,
                             const uint8_t* data, size_t count) {
    const uint8_t fields[4] = {static_cast<uint8_t>(count), static_cast<uint8_t>(address >> 8),
                               static_cast<uint8_t>(address), type};
    append_record(out, ":", fields, 4, data, count,
                  [](uint32_t sum) { return static_cast<uint8_t>(0x100 - (sum & 0xFF)); });
}

const char* read_s_record(std::string_view line, RecordLine& record) {
    if (line.size() < 4 || line[0] != 'S') return "not an S record";
    RecordBytes bytes;
    if (!decode_hex(line.substr(2), bytes)) return "bad hex digits";
    if (bytes.count < 1 || bytes.bytes[0] != bytes.count - 1) {
        return "record length does not match its count";
    }
    if (!s_record_sum_right(byte_sum(bytes))) return "bad checksum";
    const char type = line[1];
    if (type < '0' || type > '9' || type == '4') return "unknown S record type";
    record.type = static_cast<uint8_t>(type - '0');
    record.address = 0;
    record.data_count = 0;
    if (type < '1' || type > '3') return nullptr;  // header, counts, ends
    const size_t address_bytes = static_cast<size_t>(type - '1') + 2;
    if (bytes.count < 2 + address_bytes) return "record too short";
    record.address = big_endian(bytes, 1, address_bytes);
    take_data(record, bytes, 1 + address_bytes, bytes.count - 2 - address_bytes);
    return nullptr;
}

const char* read_intel_hex_record(std::string_view line, RecordLine& record) {
    RecordBytes bytes;
    if (line.empty() || line[0] != ':') return "not an Intel HEX record";
    if (!decode_hex(line.substr(1), bytes)) return "bad hex digits";
    if (bytes.count < 5 || bytes.bytes[0] != bytes.count - 5) {
        return "record length does not match its count";
    }
    if (!intel_hex_sum_right(byte_sum(bytes))) return "bad checksum";
    if (bytes.bytes[3] > 0x05) return "unknown Intel HEX record type";
    record.type = bytes.bytes[3];
    record.address = big_endian(bytes, 1, 2);
    take_data(record, bytes, 4, bytes.bytes[0]);
    return nullptr;
}

std::string_view record_line_trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}
