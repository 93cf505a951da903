#include "assembler/object_writer.h"

#include "assembler/assembler_state.h"
#include "assembler/diagnostic.h"
#include "assembler/error_codes.h"
#include "core/products.h"

namespace {

void record_put(uint8_t value) {
    // The emitters stop a line once the location counter passes 2048, so a
    // line never fills its record; the test only keeps the write in bounds.
    if (assembler.line_record_length == line_record_capacity) return;
    assembler.line_object_record[assembler.line_record_length++] = value;
}

}  // namespace

void generate_byte(uint8_t value) {
    if (assembler.line_code_count < sizeof assembler.line_code_bytes) {
        assembler.line_code_bytes[assembler.line_code_count] = value;
    }
    ++assembler.line_code_count;
    record_put(value);
    if (value == object_escape) record_put(object_escape);
    ++assembler.location_counter;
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

bool append_line_record() {
    if (!object_append(*assembler.products, assembler.line_object_record,
                       assembler.line_record_length)) {
        return report_error(error_object_buffer_full);
    }
    return true;
}
