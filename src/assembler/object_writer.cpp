#include "assembler/object_writer.h"

#include "assembler/assembler_state.h"
#include "assembler/diagnostic.h"
#include "assembler/error_codes.h"
#include "core/products.h"
#include "formats/object_stream.h"

namespace {

void record_put(uint8_t value) {
    // The emitters stop a line once the location counter passes 2048, so a
    // line never fills its record; the test only keeps the write in bounds.
    if (assembler.line_record_length == line_record_capacity) return;
    assembler.line_object_record[assembler.line_record_length++] = value;
}

void record_put_bytes(const uint8_t* bytes, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) record_put(bytes[i]);
}

}  // namespace

void generate_byte(uint8_t value) {
    if (assembler.line_code_count < sizeof assembler.line_code_bytes) {
        assembler.line_code_bytes[assembler.line_code_count] = value;
    }
    ++assembler.line_code_count;
    uint8_t bytes[object_data_byte_size];
    record_put_bytes(bytes, put_object_data_byte(bytes, value));
    ++assembler.location_counter;
}

void record_load_address(uint32_t address) {
    assembler.line_record_length = 0;
    uint8_t bytes[object_address_record_size];
    record_put_bytes(bytes, put_object_address_record(bytes, static_cast<uint16_t>(address)));
}

void record_end() {
    assembler.line_record_length = 0;
    uint8_t bytes[object_end_record_size];
    record_put_bytes(bytes, put_object_end_record(bytes));
}

bool append_line_record() {
    if (!object_append(*assembler.products, assembler.line_object_record,
                       assembler.line_record_length)) {
        return report_error(error_object_buffer_full);
    }
    return true;
}
