// libFuzzer target: any bytes as a source text, assembled in full. The run
// must end (with " TOTAL ERRORS 0" or one diagnostic) without reading or
// writing outside the stores, and leave products that keep their limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "assembler/assembler.h"
#include "assembler/symbol_table.h"
#include "core/products.h"
#include "core/shared_state.h"
#include "core/text_store.h"
#include "platform/screen.h"
#include "platform/sound.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Every listing line ends with CR LF, is at most 79 characters long, and the
// CR LF pairs are what listing_line_count counts.
void check_listing() {
    uint32_t lines = 0;
    uint32_t column = 0;
    for (uint32_t i = 0; i < listing_buffer.length; ++i) {
        uint8_t c = byte_at(listing_buffer, pos_from_index(i));
        if (c == '\n') {
            require(i > 0 && byte_at(listing_buffer, pos_from_index(i - 1)) == '\r');
            ++lines;
            column = 0;
            continue;
        }
        if (c != '\r') require(++column <= 79);
    }
    require(lines == listing_line_count);
    require(listing_buffer.length == 0 ||
            byte_at(listing_buffer, pos_from_index(listing_buffer.length - 1)) == '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > source_capacity) size = source_capacity;
    for (uint32_t i = 0; i < size; ++i) *byte_ptr(source_buffer, pos_from_index(i)) = data[i];
    set_text_length(source_buffer, static_cast<uint32_t>(size));
    current_file_name = "FUZZ.SRC";
    screen_reset();
    sound_clear_record();
    assemble_source();

    require(listing_buffer.length <= listing_capacity);
    require(object_length <= object_buffer_size);
    require(symbol_table.symbol_count <= symbol_table_size);
    if (error_flag) {
        require(listing_buffer.length == 0 && object_length == 0 && listing_line_count == 0);
    } else {
        check_listing();
        require(object_length >= 2 && object_buffer[object_length - 2] == 0x00 &&
                object_buffer[object_length - 1] == 0xFF);
    }
    return 0;
}
