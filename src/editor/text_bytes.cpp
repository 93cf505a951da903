#include "editor/text_bytes.h"

#include <cstring>

#include "text/text_store.h"

namespace {

// Bytes from `index` to the end of its storage block, at most `limit`.
uint32_t run_length(uint32_t index, uint32_t limit) {
    if (index >= block1_size) return limit;
    const uint32_t left = block1_size - index;
    return left < limit ? left : limit;
}

uint8_t* address_of(uint32_t index) {
    return byte_ptr(source_buffer, pos_from_index(index));
}

}  // namespace

void copy_text_bytes(uint32_t from, uint32_t to, uint32_t n) {
    move_bytes_down(n, pos_from_index(from), pos_from_index(to), source_buffer);
}

void read_text_bytes(uint32_t from, uint8_t* destination, uint32_t n) {
    while (n > 0) {
        const uint32_t run = run_length(from, n);
        std::memcpy(destination, address_of(from), run);
        from += run;
        destination += run;
        n -= run;
    }
}

void write_text_bytes(uint32_t to, const uint8_t* source, uint32_t n) {
    while (n > 0) {
        const uint32_t run = run_length(to, n);
        std::memcpy(address_of(to), source, run);
        to += run;
        source += run;
        n -= run;
    }
}
