// Record text, object streams and raw images into a memory image.
#include "disasm/image_input.h"

#include <array>
#include <cstdio>
#include <vector>

#include "base/hex.h"
#include "base/unit_protocol.h"

namespace {

std::string hex3(uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "%03X", value);
    return text;
}

// Where each byte came from, so that a clash names both records.
struct Placer {
    ImageReadResult& result;
    std::array<uint32_t, chip_address_count> source{};  // 1-based record line or byte, 0 none

    // False (the result's error set) for a byte outside the chip or a clash.
    bool place(uint32_t address, uint8_t value, uint32_t record, const char* unit) {
        if (address >= chip_address_count) {
            result.message = "byte at " + hex3(address) + ", outside 000-7FF";
            return false;
        }
        if (result.image.present[address] && result.image.bytes[address] != value) {
            result.message = "puts " + hex3(value).substr(1) + " at " + hex3(address) +
                             " where " + unit + " " + std::to_string(source[address]) + " put " +
                             hex3(result.image.bytes[address]).substr(1);
            return false;
        }
        result.image.bytes[address] = value;
        result.image.present[address] = true;
        source[address] = record;
        return true;
    }
};

// The bytes of a record's hex digits; false for a character that is not one
// or an odd count.
bool record_bytes(std::string_view digits, std::vector<uint8_t>& bytes) {
    if (digits.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int high = hex_value(static_cast<uint8_t>(digits[i]));
        const int low = hex_value(static_cast<uint8_t>(digits[i + 1]));
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return true;
}

// The record lines of a text, CR LF or LF ended, blanks at either end taken off.
std::vector<std::string_view> record_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// One S-record; false with the message set. `ended` on S9.
bool read_s_record(std::string_view line, uint32_t number, Placer& placer, bool& ended) {
    ImageReadResult& result = placer.result;
    std::vector<uint8_t> bytes;
    if (line.size() < 4 || line[0] != 'S' || !record_bytes(line.substr(2), bytes)) {
        result.message = "not an S-record";
        return false;
    }
    const char type = line[1];
    if (bytes.empty() || bytes[0] + 1u != bytes.size()) {
        result.message = "the record's length is not its count";
        return false;
    }
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) sum += bytes[i];
    if (static_cast<uint8_t>(~sum) != bytes.back()) {
        result.message = "checksum does not match";
        return false;
    }
    if (type == '0' || type == '5') return true;
    if (type != '1' && type != '9') {
        result.message = std::string("S") + type + " records are not read (S1 and S9 are)";
        return false;
    }
    if (bytes.size() < 4) {
        result.message = "the record has no address";
        return false;
    }
    if (type == '9') {
        ended = true;
        return true;
    }
    const uint32_t address = static_cast<uint32_t>(bytes[1] << 8 | bytes[2]);
    for (size_t i = 3; i + 1 < bytes.size(); ++i) {
        if (!placer.place(address + static_cast<uint32_t>(i - 3), bytes[i], number, "line")) {
            return false;
        }
    }
    return true;
}

// One Intel HEX record; false with the message set. `ended` on type 01.
bool read_hex_record(std::string_view line, uint32_t number, Placer& placer, bool& ended) {
    ImageReadResult& result = placer.result;
    std::vector<uint8_t> bytes;
    if (line.size() < 11 || line[0] != ':' || !record_bytes(line.substr(1), bytes)) {
        result.message = "not an Intel HEX record";
        return false;
    }
    if (bytes[0] + 5u != bytes.size()) {
        result.message = "the record's length is not its count";
        return false;
    }
    unsigned sum = 0;
    for (const uint8_t byte : bytes) sum += byte;
    if ((sum & 0xFFu) != 0) {
        result.message = "checksum does not match";
        return false;
    }
    const uint8_t type = bytes[3];
    if (type == 0x01) {
        ended = true;
        return true;
    }
    if (type != 0x00) {
        result.message = "record type " + hex3(type).substr(1) + " is not read (00 and 01 are)";
        return false;
    }
    const uint32_t address = static_cast<uint32_t>(bytes[1] << 8 | bytes[2]);
    for (size_t i = 4; i + 1 < bytes.size(); ++i) {
        if (!placer.place(address + static_cast<uint32_t>(i - 4), bytes[i], number, "line")) {
            return false;
        }
    }
    return true;
}

void read_records(std::string_view input, ImageReadResult& result) {
    Placer placer{result};
    const std::vector<std::string_view> lines = record_lines(input);
    bool ended = false;
    bool any = false;
    for (size_t i = 0; i < lines.size() && !ended; ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        const auto number = static_cast<uint32_t>(i + 1);
        if (!any) {
            if (line[0] != ':' && line[0] != 'S') {
                result.line = number;
                result.message =
                    "not S-records, Intel HEX or an object stream (a raw image needs --origin)";
                return;
            }
            result.kind = line[0] == ':' ? ImageKind::intel_hex : ImageKind::s_records;
        }
        any = true;
        const bool read = result.kind == ImageKind::intel_hex
                              ? read_hex_record(line, number, placer, ended)
                              : read_s_record(line, number, placer, ended);
        if (!read) {
            result.line = number;
            return;
        }
    }
    if (!any) {
        result.message = "no records";
        return;
    }
    result.ok = true;
}

// The stream's records, as the unit's loader takes them; a fault names the
// stream's byte (1 on).
void read_object_stream(std::string_view input, ImageReadResult& result) {
    result.kind = ImageKind::object_stream;
    Placer placer{result};
    uint32_t address = 0;
    size_t i = 0;
    auto byte = [&](size_t k) { return static_cast<uint8_t>(input[k]); };
    while (i < input.size()) {
        const auto offset = static_cast<uint32_t>(i + 1);
        uint8_t value = byte(i);
        if (value == object_escape) {
            if (i + 1 >= input.size()) break;
            const uint8_t record = byte(i + 1);
            if (record == object_end_record) {
                result.ok = true;
                return;
            }
            if (record == object_address_record) {
                if (i + 3 >= input.size()) break;
                address = static_cast<uint32_t>(byte(i + 2) << 8 | byte(i + 3));
                i += 4;
                continue;
            }
            if (record != object_escape) {
                result.message = "byte " + std::to_string(offset) + ": 00 " +
                                 hex3(record).substr(1) + " is no record of the object stream";
                return;
            }
            value = 0;
            ++i;
        }
        if (!placer.place(address, value, offset, "byte")) {
            result.message = "byte " + std::to_string(offset) + ": " + result.message;
            return;
        }
        ++address;
        ++i;
    }
    result.message = "the object stream ends without its end record (00 FF)";
}

void read_raw(std::string_view input, const ImageReadOptions& options, ImageReadResult& result) {
    result.kind = ImageKind::raw;
    if (options.origin + input.size() > chip_address_count) {
        result.message = "the image's " + std::to_string(input.size()) + " bytes at " +
                         hex3(options.origin) + " run past 7FF";
        return;
    }
    for (size_t i = 0; i < input.size(); ++i) {
        const auto value = static_cast<uint8_t>(input[i]);
        result.image.bytes[options.origin + i] = value;
        result.image.present[options.origin + i] = true;
        result.image.unprogrammed[options.origin + i] = value == 0 && !options.keep_zeros;
    }
    result.ok = true;
}

}  // namespace

ImageReadResult read_image(std::string_view input, const ImageReadOptions& options) {
    ImageReadResult result{false, ImageKind::raw, {}, 0, {}};
    if (options.raw) {
        read_raw(input, options, result);
    } else if (input.find('\0') != std::string_view::npos) {
        read_object_stream(input, result);
    } else {
        read_records(input, result);
    }
    if (!result.ok) result.image = MemoryImage{};
    return result;
}

const char* image_kind_name(ImageKind kind) {
    switch (kind) {
        case ImageKind::s_records:
            return "S-records";
        case ImageKind::intel_hex:
            return "Intel HEX";
        case ImageKind::object_stream:
            return "object stream";
        case ImageKind::raw:
            return "raw image";
    }
    return "";
}
