// Record text, object streams and raw images into a memory image.
#include "disasm/image_input.h"

#include <array>
#include <vector>

#include "disasm/address_text.h"
#include "formats/hex_records.h"
#include "formats/object_stream.h"

namespace {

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

// The record lines of a text, CR LF or LF ended, blanks at either end taken off.
std::vector<std::string_view> record_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(record_line_trimmed(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

// Places a data record's bytes; false with the message set.
bool place_record(const RecordLine& record, uint32_t number, Placer& placer) {
    for (size_t i = 0; i < record.data_count; ++i) {
        if (!placer.place(record.address + static_cast<uint32_t>(i), record.data[i], number,
                          "line")) {
            return false;
        }
    }
    return true;
}

// One S-record; false with the message set. `ended` on S9. S0 (a header)
// and S5 (a count) are passed over; the other kinds carry addresses the
// chip has not.
bool take_s_record(std::string_view line, uint32_t number, Placer& placer, bool& ended) {
    RecordLine record;
    if (const char* fault = read_s_record(line, record)) {
        placer.result.message = fault;
        return false;
    }
    switch (record.type) {
        case 0:
        case 5:
            return true;
        case 9:
            ended = true;
            return true;
        case 1:
            return place_record(record, number, placer);
        default:
            placer.result.message = "S" + std::to_string(record.type) +
                                    " records are not read (S1 and S9 are)";
            return false;
    }
}

// One Intel HEX record; false with the message set. `ended` on type 01.
bool take_hex_record(std::string_view line, uint32_t number, Placer& placer, bool& ended) {
    RecordLine record;
    if (const char* fault = read_intel_hex_record(line, record)) {
        placer.result.message = fault;
        return false;
    }
    switch (record.type) {
        case 0x00:
            return place_record(record, number, placer);
        case 0x01:
            ended = true;
            return true;
        default:
            placer.result.message =
                "record type " + hex3(record.type).substr(1) + " is not read (00 and 01 are)";
            return false;
    }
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
                              ? take_hex_record(line, number, placer, ended)
                              : take_s_record(line, number, placer, ended);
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
    ObjectStreamReader reader;
    uint32_t address = 0;
    for (size_t i = 0; i < input.size(); ++i) {
        const auto offset = static_cast<uint32_t>(i + 1);
        const ObjectStep step = object_stream_take(reader, static_cast<uint8_t>(input[i]));
        switch (step.event) {
            case ObjectEvent::none:
                break;
            case ObjectEvent::address:
                address = step.address;
                break;
            case ObjectEvent::end:
                result.ok = true;
                return;
            case ObjectEvent::unknown_pair:
                result.message = "byte " + std::to_string(offset - 1) + ": 00 " +
                                 hex3(static_cast<uint8_t>(input[i])).substr(1) +
                                 " is no record of the object stream";
                return;
            case ObjectEvent::data:
                if (!placer.place(address, step.value, offset, "byte")) {
                    result.message = "byte " + std::to_string(offset) + ": " + result.message;
                    return;
                }
                ++address;
                break;
        }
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
