#include "core/text_store.h"

#include <cstring>

#include "platform/screen.h"

namespace {

// Address of the byte at a linear index, and how many bytes follow it
// contiguously in the same storage block (up to `limit`).
uint8_t* run_at(const TextStore& store, uint32_t index, uint32_t limit, uint32_t& run) {
    assert(index < storage_size(store) && limit <= storage_size(store) - index);
    if (index < block1_size) {
        run = block1_size - index;
        if (run > limit) run = limit;
        return store.block1 + index;
    }
    run = limit;
    return store.block2 + (index - block1_size);
}

}  // namespace

void set_text_length(TextStore& store, uint32_t length) {
    assert(length <= storage_size(store));
    store.length = length;
    if (length > block1_size) {
        store.end1 = static_cast<uint16_t>(block1_size);
        store.end2 = static_cast<uint16_t>(length - block1_size);
    } else {
        store.end1 = static_cast<uint16_t>(length);
        store.end2 = 0;
    }
}

void make_empty(TextStore& store) {
    set_text_length(store, 0);
}

uint32_t count_lines(const TextStore& store) {
    if (store.length == 0) return 0;
    uint32_t lines = 0;
    const uint8_t* p = store.block1;
    const uint8_t* end = store.block1 + store.end1;
    while ((p = static_cast<const uint8_t*>(std::memchr(p, '\n', end - p))) != nullptr) {
        ++lines;
        ++p;
    }
    p = store.block2;
    end = store.block2 + store.end2;
    while (p < end && (p = static_cast<const uint8_t*>(std::memchr(p, '\n', end - p))) != nullptr) {
        ++lines;
        ++p;
    }
    TextPos last = pos_from_index(store.length - 1);
    if (byte_at(store, last) != '\n') ++lines;
    return lines;
}

LinesForward skip_lines_forward(const TextStore& store, TextPos& pos, uint32_t count) {
    uint32_t index = linear_index(pos);
    uint32_t passed = 0;
    while (true) {
        if (index >= store.length) {
            pos = pos_from_index(store.length);
            return LinesForward{passed, true};
        }
        uint32_t run;
        const uint8_t* start = run_at(store, index, store.length - index, run);
        const void* found = std::memchr(start, '\n', run);
        if (found == nullptr) {
            index += run;
            continue;
        }
        index += static_cast<uint32_t>(static_cast<const uint8_t*>(found) - start) + 1;
        if (index == store.length) {
            pos = pos_from_index(index);
            return LinesForward{passed, true};
        }
        if (++passed == count) {
            pos = pos_from_index(index);
            return LinesForward{passed, false};
        }
    }
}

LinesBack skip_lines_back(const TextStore& store, TextPos& pos, uint32_t count) {
    uint32_t index = linear_index(pos);
    uint32_t moved = 0;
    while (true) {
        if (index == 0) {
            pos = text_start();
            return LinesBack{moved, true};
        }
        // index - 1 holds the LF that ends the previous line; look for the
        // LF before it (a CR in between is passed over like any byte).
        uint32_t scan_end = index - 1;  // bytes [0, scan_end) remain to search
        bool found = false;
        while (scan_end > 0) {
            uint32_t block_start = scan_end > block1_size ? block1_size : 0;
            const uint8_t* base = block_start == 0 ? store.block1 : store.block2;
            uint32_t offset_end = scan_end - block_start;
            const uint8_t* p = base + offset_end;
            while (p > base) {
                --p;
                if (*p == '\n') {
                    found = true;
                    break;
                }
            }
            if (found) {
                scan_end = block_start + static_cast<uint32_t>(p - base);
                break;
            }
            scan_end = block_start;
        }
        if (!found) {
            pos = text_start();
            return LinesBack{moved, true};
        }
        index = scan_end + 1;
        if (++moved == count) {
            pos = pos_from_index(index);
            return LinesBack{moved, false};
        }
    }
}

void skip_spaces(const TextStore& store, TextPos& pos) {
    while (byte_at(store, pos) == ' ') step_forward(pos);
}

void fill_bytes(const TextStore& store, TextPos& pos, uint8_t value, uint32_t count) {
    uint32_t index = linear_index(pos);
    while (count > 0) {
        uint32_t run;
        uint8_t* p = run_at(store, index, count, run);
        std::memset(p, value, run);
        index += run;
        count -= run;
    }
    pos = pos_from_index(index);
}

void move_bytes_down(const TextStore& store, TextPos source_first, TextPos destination_first,
                     uint32_t count) {
    uint32_t from = linear_index(source_first);
    uint32_t to = linear_index(destination_first);
    while (count > 0) {
        uint32_t from_run, to_run;
        uint8_t* s = run_at(store, from, count, from_run);
        uint8_t* d = run_at(store, to, count, to_run);
        uint32_t run = from_run < to_run ? from_run : to_run;
        std::memmove(d, s, run);
        from += run;
        to += run;
        count -= run;
    }
}

void move_bytes_up(const TextStore& store, TextPos source_last, TextPos destination_last,
                   uint32_t count) {
    // Work back from the last byte in runs that stay inside one block.
    uint32_t from_end = linear_index(source_last) + 1;
    uint32_t to_end = linear_index(destination_last) + 1;
    while (count > 0) {
        uint32_t run = count;
        if (from_end > block1_size && from_end - block1_size < run) run = from_end - block1_size;
        if (to_end > block1_size && to_end - block1_size < run) run = to_end - block1_size;
        uint32_t ignored;
        uint8_t* s = run_at(store, from_end - run, run, ignored);
        uint8_t* d = run_at(store, to_end - run, run, ignored);
        std::memmove(d, s, run);
        from_end -= run;
        to_end -= run;
        count -= run;
    }
}

void show_line(const TextStore& store, TextPos line_start, int max_count) {
    TextPos pos = line_start;
    for (int i = 0; i < max_count; ++i) {
        if (at_text_end(store, pos)) break;
        uint8_t c = byte_at(store, pos);
        if (c == '\r') break;
        screen_put_teletype_glyph(c);
        step_forward(pos);
    }
}

void read_text(const TextStore& store, TextPos from_pos, uint8_t* destination, uint32_t count) {
    uint32_t from = linear_index(from_pos);
    while (count > 0) {
        uint32_t run;
        const uint8_t* p = run_at(store, from, count, run);
        std::memcpy(destination, p, run);
        from += run;
        destination += run;
        count -= run;
    }
}

void write_text(const TextStore& store, TextPos to_pos, const uint8_t* source, uint32_t count) {
    uint32_t to = linear_index(to_pos);
    while (count > 0) {
        uint32_t run;
        uint8_t* p = run_at(store, to, count, run);
        std::memcpy(p, source, run);
        to += run;
        source += run;
        count -= run;
    }
}

TextPieces text_pieces(const TextStore& store, TextPos from_pos, uint32_t count) {
    const uint32_t from = linear_index(from_pos);
    assert(from <= storage_size(store) && count <= storage_size(store) - from);
    if (from >= block1_size) {
        return TextPieces{store.block2 + (from - block1_size), count, nullptr, 0};
    }
    const uint32_t in_block1 = count < block1_size - from ? count : block1_size - from;
    return TextPieces{store.block1 + from, in_block1, store.block2, count - in_block1};
}

void shift_pos(TextPos& pos, int32_t count) {
    pos = shifted(pos, count);
}
