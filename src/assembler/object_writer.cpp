#include "assembler/object_writer.h"

#include <cstring>

#include "assembler/assembler_state.h"
#include "assembler/diagnostic.h"
#include "assembler/error_codes.h"
#include "assembler/products.h"

namespace {

void record_put(uint8_t value) {
    // The emitters stop a line once the location counter passes 2048, so a
    // line never fills its record; the test only keeps the write in bounds.
    if (assembler.line_record_length == line_record_capacity) return;
    assembler.line_object_record[assembler.line_record_length++] = value;
}

}  // namespace

void object_reset() {
    object_length = 0;
    object_data_byte_count = 0;
}

void generate_byte(uint8_t value) {
    if (assembler.line_code_count < sizeof assembler.line_code_bytes) {
        assembler.line_code_bytes[assembler.line_code_count] = value;
    }
    ++assembler.line_code_count;
    record_put(value);
    if (value == object_escape) record_put(object_escape);
    ++assembler.location_counter;
    if (assembler.pass == Pass::two) ++object_data_byte_count;
}

void record_load_address(uint32_t address) {
    assembler.line_record_length = 0;
    record_put(object_escape);
    record_put(object_address_record);
    record_put(static_cast<uint8_t>(address >> 8));
    record_put(static_cast<uint8_t>(address));
}

void record_end() {
    assembler.line_record_length = 0;
    record_put(object_escape);
    record_put(object_end_record);
}

bool object_append() {
    uint32_t length = assembler.line_record_length;
    if (object_length + length > object_buffer_size) return report_error(error_object_buffer_full);
    std::memcpy(object_buffer + object_length, assembler.line_object_record, length);
    object_length = static_cast<uint16_t>(object_length + length);
    return true;
}
