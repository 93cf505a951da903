// S1-S9 and Intel HEX record text (formats/hex_records.h) loaded for
// quillmor-unit.
#include "firmware_test/record_loader.h"

#include <algorithm>

#include "formats/hex_records.h"

namespace sim {

namespace {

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

void load_bytes(Parser& parser, uint32_t address, const RecordLine& record) {
    for (size_t i = 0; i < record.data_count; ++i) {
        load_data_byte(parser.cpu, parser.result.counts, address + static_cast<uint32_t>(i),
                       record.data[i]);
    }
}

uint32_t big_endian_pair(const RecordLine& record) {
    return static_cast<uint32_t>(record.data[0]) << 8 | record.data[1];
}

bool parse_s_record(Parser& parser, std::string_view line, LineResult& outcome) {
    RecordLine record;
    if (const char* fault = read_s_record(line, record)) return fail(parser, fault);
    if (record.type >= 1 && record.type <= 3) load_bytes(parser, record.address, record);
    if (record.type >= 7) outcome = LineResult::end;
    return true;  // S0 header, S5 and S6 counts: nothing to load
}

bool parse_intel_record(Parser& parser, std::string_view line, LineResult& outcome) {
    RecordLine record;
    if (const char* fault = read_intel_hex_record(line, record)) return fail(parser, fault);
    switch (record.type) {
        case 0x00:
            load_bytes(parser, parser.intel_base + record.address, record);
            return true;
        case 0x01:
            outcome = LineResult::end;
            return true;
        case 0x02:
            if (record.data_count != 2) return fail(parser, "bad extended address record");
            parser.intel_base = big_endian_pair(record) << 4;
            return true;
        case 0x04:
            if (record.data_count != 2) return fail(parser, "bad extended address record");
            parser.intel_base = big_endian_pair(record) << 16;
            return true;
        default:
            return true;  // 0x03, 0x05: start addresses
    }
}

}  // namespace

RecordLoadResult load_record_text(Cpu& cpu, std::string_view text) {
    Parser parser{cpu, {true, 0, "", {0, 0}}, 0};
    const std::string_view first = record_line_trimmed(text.substr(0, text.find('\n')));
    const bool intel = !first.empty() && first[0] == ':';
    if (!intel && (first.empty() || first[0] != 'S')) {
        parser.result = {false, 1, "not S1-S9 or Intel HEX record text", {0, 0}};
        return parser.result;
    }
    uint32_t line_number = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = record_line_trimmed(text.substr(start, end - start));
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
