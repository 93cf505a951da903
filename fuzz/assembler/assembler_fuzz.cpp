// libFuzzer target: any bytes as a source text, assembled in full. The run
// must end (with " TOTAL ERRORS 0" or one diagnostic) without reading or
// writing outside the stores, and leave products that keep their limits. A
// text with bare LF line ends must assemble as its form with CR LF in their
// place: the same listing, object, error code and error line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "assembler/assembler.h"
#include "assembler/assembler_state.h"
#include "assembler/symbol_table.h"
#include "core/products.h"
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
    require(lines == products.listing_line_count);
    require(listing_buffer.length == 0 ||
            byte_at(listing_buffer, pos_from_index(listing_buffer.length - 1)) == '\n');
}

struct Outcome {
    bool error;
    uint8_t code;
    uint32_t error_line;  // LF bytes before error_line_position
    std::string listing;
    std::string object;
};

Outcome assemble(const std::string& text) {
    for (uint32_t i = 0; i < text.size(); ++i) {
        *byte_ptr(source_buffer, pos_from_index(i)) = static_cast<uint8_t>(text[i]);
    }
    set_text_length(source_buffer, static_cast<uint32_t>(text.size()));
    screen_reset();
    sound_clear_record();
    const AssemblyResult result =
        assemble_source(source_buffer, "FUZZ.SRC", listing_buffer, products, nullptr);

    require(listing_buffer.length <= listing_capacity);
    require(products.object_length <= object_buffer_size);
    require(result.symbol_table.symbol_count <= symbol_table_size);
    Outcome outcome{result.error_mark.error_flag, result.error_code, 0, {}, {}};
    if (result.error_mark.error_flag) {
        require(listing_buffer.length == 0 && products.object_length == 0 &&
                products.listing_line_count == 0);
        const uint32_t index = linear_index(result.error_mark.error_line_position);
        for (uint32_t i = 0; i < index && i < text.size(); ++i)
            outcome.error_line += text[i] == '\n';
    } else {
        check_listing();
        require(products.object_length >= 2 &&
                products.object_buffer[products.object_length - 2] == 0x00 &&
                products.object_buffer[products.object_length - 1] == 0xFF);
        for (uint32_t i = 0; i < listing_buffer.length; ++i) {
            outcome.listing += static_cast<char>(byte_at(listing_buffer, pos_from_index(i)));
        }
        outcome.object.assign(reinterpret_cast<const char*>(products.object_buffer),
                              products.object_length);
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > source_capacity) size = source_capacity;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Outcome outcome = assemble(text);

    std::string widened;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) widened += '\r';
        widened += text[i];
    }
    if (widened.size() == text.size() || widened.size() > source_capacity) return 0;
    const Outcome reference = assemble(widened);
    require(outcome.error == reference.error && outcome.code == reference.code &&
            outcome.error_line == reference.error_line && outcome.listing == reference.listing &&
            outcome.object == reference.object);
    return 0;
}
