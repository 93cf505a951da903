// Random record text through both translators: no read past the text, no
// write past the object buffer, and a stream that always parses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/products.h"
#include "core/text_store.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "translate/record_translation.h"

namespace {

// Walks the stream as the unit reads it; aborts on a malformed record.
void check_stream() {
    if (products.object_length > object_buffer_size) std::abort();
    uint32_t data_bytes = 0;
    for (uint32_t k = 0; k < products.object_length; ++k) {
        if (products.object_buffer[k] != 0) {
            ++data_bytes;
            continue;
        }
        if (++k >= products.object_length) std::abort();  // a lone escape at the end
        const uint8_t kind = products.object_buffer[k];
        if (kind == 0x00) {
            ++data_bytes;
        } else if (kind == 0x01) {
            k += 2;
            if (k >= products.object_length) std::abort();
        } else if (kind == 0xFF) {
            if (k + 1 != products.object_length) std::abort();  // the end record ends the stream
        } else {
            std::abort();
        }
    }
    if (data_bytes != products.object_data_byte_count) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > source_capacity) return 0;
    screen_reset();
    sound_clear_record();
    set_text_length(source_buffer, static_cast<uint32_t>(size));
    TextPos pos = text_start();
    for (size_t k = 0; k < size; ++k) {
        *byte_ptr(source_buffer, pos) = data[k];
        step_forward(pos);
    }
    for (void (*translate)() : {translate_s_records, translate_intel_hex}) {
        translate();
        if (products.error_mark.error_flag && products.object_length != 0) std::abort();
        if (!products.error_mark.error_flag) check_stream();
    }
    return 0;
}
