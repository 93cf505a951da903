// Motorola S-records and Intel HEX records, one record a line: how they are
// written (quillmor-asm's products, the unit's upload) and read
// (quillmor-unit's images), and the checksum rule of each, which the
// translation of record text in the source store checks as it reads.
//
//   S<type><count><address><data><checksum>   the count covers the address,
//       the data and the checksum; all bytes from the count on sum to 0xFF
//       (the checksum is the ones' complement of the others' sum)
//   :<count><address><type><data><checksum>   the count is the data's; all
//       bytes sum to 0 (the checksum is the two's complement)
//
// Pairs of hexadecimal digits, upper case when written, either case when
// read. Written lines end CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Whether the sum of a record's bytes, checksum included, is right.
constexpr bool s_record_sum_right(uint32_t sum) {
    return (sum & 0xFF) == 0xFF;
}
constexpr bool intel_hex_sum_right(uint32_t sum) {
    return (sum & 0xFF) == 0;
}

// One S-record of `type` ('1' data, '9' end ...) with a 16-bit address.
void append_s_record(std::string& out, char type, uint16_t address, const uint8_t* data,
                     size_t count);
// One Intel HEX record of `type` (0x00 data, 0x01 end ...).
void append_intel_hex_record(std::string& out, uint8_t type, uint16_t address,
                             const uint8_t* data, size_t count);

constexpr size_t record_data_capacity = 255;

// A record as read: its type, and for the records that carry them its
// address and data bytes.
struct RecordLine {
    uint8_t type;      // S-record: the digit's value, 0-9; Intel HEX: the type byte
    uint32_t address;  // S1-S3 and every Intel HEX record
    uint8_t data[record_data_capacity];
    size_t data_count;  // S1-S3 and every Intel HEX record
};

// Reads one line (without its line end). Returns nullptr, or what is wrong
// with it: "not an S record", "bad hex digits", "record length does not
// match its count", "bad checksum", "unknown S record type", "record too
// short" (and "not an Intel HEX record", "unknown Intel HEX record type").
const char* read_s_record(std::string_view line, RecordLine& record);
const char* read_intel_hex_record(std::string_view line, RecordLine& record);

// A line of record text as the readers take it: the CR of a CR LF end and
// blanks at either end taken off.
std::string_view record_line_trimmed(std::string_view line);
