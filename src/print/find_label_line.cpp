#include "print/find_label_line.h"

#include "base/ascii.h"
#include "core/text_store.h"
#include "platform/screen.h"

namespace {

constexpr uint32_t label_field_offset = 12;  // column 13: after address and code
constexpr int erased_width = 40;

bool ends_line(uint8_t c) {
    return c == byte_cr || c == byte_lf;
}

// Whether the line starting at linear index `line` has `name` in its label
// field, with a blank after it.
bool line_carries(uint32_t line, const std::string& name) {
    const TextStore& store = listing_buffer;
    uint32_t index = line;
    for (uint32_t k = 0; k < label_field_offset; ++k, ++index) {
        if (index >= store.length || ends_line(byte_at(store, pos_from_index(index)))) return false;
    }
    if (index >= store.length) return false;
    const uint8_t first = byte_at(store, pos_from_index(index));
    if (first == byte_blank || first == '*') return false;
    for (char wanted : name) {
        if (index >= store.length ||
            byte_at(store, pos_from_index(index)) != static_cast<uint8_t>(wanted)) {
            return false;
        }
        ++index;
    }
    return index < store.length && byte_at(store, pos_from_index(index)) == byte_blank;
}

void erase_search_text() {
    console_column(1);
    console_print(std::string(erased_width, ' '));
    console_column(1);
}

}  // namespace

LabelLine find_label_line(const std::string& name) {
    console_column(1);
    screen_show_cursor(false);
    console_print("SEARCHING " + name + "...");
    console_column(1);

    TextPos line = text_start();
    while (linear_index(line) < listing_buffer.length) {
        if (line_carries(linear_index(line), name)) {
            erase_search_text();
            return LabelLine{true, line};
        }
        uint32_t count = 1;
        skip_lines_forward(line, count, listing_buffer);
    }
    erase_search_text();
    return LabelLine{false, line};
}
