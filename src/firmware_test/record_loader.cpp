// S1-S9 and Intel HEX record parsing for quillmor-unit.
#include "firmware_test/record_loader.h"

#include <algorithm>
#include <array>

#include "base/hex.h"

namespace sim {

namespace {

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

unsigned byte_sum(const RecordBytes& record) {
    unsigned sum = 0;
    for (size_t i = 0; i < record.count; ++i) sum += record.bytes[i];
    return sum & 0xFF;
}

uint32_t big_endian(const RecordBytes& record, size_t first, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | record.bytes[first + i];
    return value;
}

enum class LineResult : uint8_t { more, end };

struct Parser {
    Cpu& cpu;
    RecordLoadResult result;
    uint32_t intel_base;  // extended segment or linear base of Intel HEX data
};

bool fail(Parser& parser, const char* message) {
    parser.result.ok = false;
    parser.result.message = message;
    return false;
}

void load_bytes(Parser& parser, uint32_t address, const RecordBytes& record, size_t first,
                size_t count) {
    for (size_t i = 0; i < count; ++i) {
        load_data_byte(parser.cpu, parser.result.counts, address + static_cast<uint32_t>(i),
                       record.bytes[first + i]);
    }
}

// S<type><count><address><data><checksum>; the count covers address, data
// and checksum, and all bytes from the count on sum to 0xFF.
bool parse_s_record(Parser& parser, std::string_view line, LineResult& outcome) {
    if (line.size() < 4 || line[0] != 'S') return fail(parser, "not an S record");
    RecordBytes record;
    if (!decode_hex(line.substr(2), record)) return fail(parser, "bad hex digits");
    if (record.count < 1 || record.bytes[0] != record.count - 1) {
        return fail(parser, "record length does not match its count");
    }
    if (byte_sum(record) != 0xFF) return fail(parser, "bad checksum");
    const char type = line[1];
    size_t address_bytes = 0;
    switch (type) {
        case '0':
        case '5':
        case '6':
            return true;  // header, record counts
        case '1':
            address_bytes = 2;
            break;
        case '2':
            address_bytes = 3;
            break;
        case '3':
            address_bytes = 4;
            break;
        case '7':
        case '8':
        case '9':
            outcome = LineResult::end;
            return true;
        default:
            return fail(parser, "unknown S record type");
    }
    if (record.count < 2 + address_bytes) return fail(parser, "record too short");
    const size_t data_count = record.count - 2 - address_bytes;
    load_bytes(parser, big_endian(record, 1, address_bytes), record, 1 + address_bytes, data_count);
    return true;
}

// :<count><address><type><data><checksum>; all bytes sum to 0.
bool parse_intel_record(Parser& parser, std::string_view line, LineResult& outcome) {
    RecordBytes record;
    if (line.empty() || line[0] != ':') return fail(parser, "not an Intel HEX record");
    if (!decode_hex(line.substr(1), record)) return fail(parser, "bad hex digits");
    if (record.count < 5 || record.bytes[0] != record.count - 5) {
        return fail(parser, "record length does not match its count");
    }
    if (byte_sum(record) != 0) return fail(parser, "bad checksum");
    const size_t data_count = record.bytes[0];
    switch (record.bytes[3]) {
        case 0x00:
            load_bytes(parser, parser.intel_base + big_endian(record, 1, 2), record, 4, data_count);
            return true;
        case 0x01:
            outcome = LineResult::end;
            return true;
        case 0x02:
            if (data_count != 2) return fail(parser, "bad extended address record");
            parser.intel_base = big_endian(record, 4, 2) << 4;
            return true;
        case 0x04:
            if (data_count != 2) return fail(parser, "bad extended address record");
            parser.intel_base = big_endian(record, 4, 2) << 16;
            return true;
        case 0x03:
        case 0x05:
            return true;  // start addresses
        default:
            return fail(parser, "unknown Intel HEX record type");
    }
}

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

}  // namespace

RecordLoadResult load_record_text(Cpu& cpu, std::string_view text) {
    Parser parser{cpu, {true, 0, "", {0, 0}}, 0};
    const std::string_view first = trimmed(text.substr(0, text.find('\n')));
    const bool intel = !first.empty() && first[0] == ':';
    if (!intel && (first.empty() || first[0] != 'S')) {
        parser.result = {false, 1, "not S1-S9 or Intel HEX record text", {0, 0}};
        return parser.result;
    }
    uint32_t line_number = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        ++line_number;
        if (line.empty()) continue;
        LineResult outcome = LineResult::more;
        const bool parsed = intel ? parse_intel_record(parser, line, outcome)
                                  : parse_s_record(parser, line, outcome);
        if (!parsed) {
            parser.result.line = line_number;
            return parser.result;
        }
        if (outcome == LineResult::end) break;
    }
    return parser.result;
}

}  // namespace sim
