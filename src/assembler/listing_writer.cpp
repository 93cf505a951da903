#include "assembler/listing_writer.h"

#include "assembler/assembler_state.h"
#include "assembler/diagnostic.h"
#include "assembler/error_codes.h"
#include "assembler/source_reader.h"
#include "base/hex.h"
#include "core/products.h"
#include "formats/listing_columns.h"

namespace {

// The first byte the store refuses stops the assembly; later ones are dropped.
void refuse() {
    assembler.listing_full = true;
    report_error(error_listing_store_full);
}

void put_byte(uint8_t value) {
    if (!assembler.listing_full && !listing_append(*assembler.listing, value)) refuse();
}

void put_bytes(const uint8_t* bytes, uint32_t count) {
    if (!assembler.listing_full && !listing_append_bytes(*assembler.listing, bytes, count)) {
        refuse();
    }
}

}  // namespace

void listing_put_blanks(uint32_t count) {
    constexpr uint32_t run_length = 16;
    static constexpr uint8_t blanks[run_length] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                   ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (; count > run_length; count -= run_length) put_bytes(blanks, run_length);
    put_bytes(blanks, count);
}

void listing_put_hex(uint32_t value, int width) {
    char digits[8];
    int count = 0;
    do {
        digits[count++] = hex_digit(value);
        value >>= 4;
    } while (value != 0);
    for (int i = count; i < width; ++i) put_byte('0');
    while (count > 0) put_byte(static_cast<uint8_t>(digits[--count]));
}

void listing_put_text(std::string_view text) {
    for (char c : text) put_byte(static_cast<uint8_t>(c));
}

void listing_new_line() {
    if (!assembler.listing_full && !listing_end_line(*assembler.listing, *assembler.products)) {
        refuse();
    }
}

// The line's bytes are taken up to the wrap column and stored as one run: a
// store per byte would reload the stores' state after every byte.
void listing_copy_line_rest(int start_column) {
    uint8_t run[listing_line_width];
    uint32_t column = static_cast<uint32_t>(start_column);
    for (;;) {
        const uint32_t count = take_line_bytes(run, listing_line_width - column);
        // Wrapped when the run fills the line and the line goes on.
        const uint8_t c = current_byte();
        const bool wraps = column + count == listing_line_width && c != byte_cr && c != byte_lf &&
                           !cursor_at_text_end();
        put_bytes(run, count);
        if (assembler.listing_full) return;
        if (!wraps) break;
        // The byte past the wrap column begins a continuation line, indented
        // to the start column; a blank there is dropped.
        advance();
        listing_new_line();
        listing_put_blanks(static_cast<uint32_t>(start_column));
        column = static_cast<uint32_t>(start_column);
        if (c == byte_blank) continue;
        put_byte(c);
        ++column;
        if (assembler.listing_full) return;
    }
    listing_new_line();
    skip_to_next_line(assembler.read_cursor);
}
