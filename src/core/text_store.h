// The two in-memory text stores and the primitives that walk them.
//
// A text is held in a first storage block of 65534 bytes and a second block
// for the rest. Positions are (block, offset) pairs; these primitives are the
// only code that knows where block 1 ends. They trust their callers: positions
// lie inside the text (or at its end) and counts are at least 1. Debug builds
// check that no position or run leaves the store's storage, so that a
// caller's fault stops at once instead of overwriting memory.
#pragma once

#include <cassert>
#include <cstdint>

constexpr uint32_t block1_size = 65534;

struct TextStore {
    uint8_t* block1;           // text bytes 0 .. 65533
    uint8_t* block2;           // text byte 65534 + k at offset k
    uint32_t block2_capacity;  // storage bytes of block2
    uint32_t length;           // number of text bytes
    uint16_t end1;             // bytes held in block1: min(length, 65534)
    uint16_t end2;             // bytes held in block2: length - 65534, or 0
};

struct TextPos {
    uint8_t block;    // 1 or 2
    uint16_t offset;  // offset inside that block
};

// The two stores of the run and their stated maxima.
extern TextStore source_buffer;
extern TextStore listing_buffer;
constexpr uint32_t source_capacity = 80000;
constexpr uint32_t listing_capacity = 120000;

// Sets end1 and end2 from length (the 65534 split).
void set_text_length(TextStore& store, uint32_t length);
// length, end1 and end2 to 0.
void make_empty(TextStore& store);
// Number of lines: the LF count, plus 1 when the last line has no LF.
uint32_t count_lines(const TextStore& store);

// Bytes of storage: the stated maximum and two spare bytes.
inline uint32_t storage_size(const TextStore& store) {
    return block1_size + store.block2_capacity;
}
inline bool is_valid_pos(TextPos pos) {
    return (pos.block == 1 && pos.offset < block1_size) || pos.block == 2;
}

inline uint32_t linear_index(TextPos pos) {
    assert(is_valid_pos(pos));
    return pos.block == 1 ? pos.offset : block1_size + pos.offset;
}
inline TextPos pos_from_index(uint32_t index) {
    if (index < block1_size) return TextPos{1, static_cast<uint16_t>(index)};
    return TextPos{2, static_cast<uint16_t>(index - block1_size)};
}
inline TextPos text_start() {
    return TextPos{1, 0};
}
inline TextPos text_end(const TextStore& store) {
    return store.end2 > 0 || store.end1 == block1_size ? TextPos{2, store.end2}
                                                       : TextPos{1, store.end1};
}
inline bool at_text_end(const TextStore& store, TextPos pos) {
    return pos.block == 1 ? pos.offset == store.end1 && store.length < block1_size
                          : pos.offset == store.end2;
}
inline uint8_t* byte_ptr(const TextStore& store, TextPos pos) {
    assert(is_valid_pos(pos) && (pos.block == 1 || pos.offset < store.block2_capacity));
    return pos.block == 1 ? store.block1 + pos.offset : store.block2 + pos.offset;
}
inline uint8_t byte_at(const TextStore& store, TextPos pos) {
    return *byte_ptr(store, pos);
}

// One byte forward; (1, 65533) leads to (2, 0). No end test.
inline void step_forward(TextPos& pos) {
    if (pos.block == 1 && pos.offset == block1_size - 1) {
        pos = TextPos{2, 0};
    } else {
        ++pos.offset;
    }
}
// One byte back; (2, 0) leads to (1, 65533). No start test.
inline void step_back(TextPos& pos) {
    if (pos.block == 2 && pos.offset == 0) {
        pos = TextPos{1, block1_size - 1};
    } else {
        --pos.offset;
    }
}

// Moves past `count` LF bytes or stops at the end; `count` becomes the lines
// not passed (the byte that reaches the end is not counted). Returns true when
// the end of the text was reached.
bool skip_lines_forward(TextPos& pos, uint32_t& count, const TextStore& store);
// From a line start, back to the start of the line `count` lines earlier, or to
// the start of the text; `count` becomes the lines not moved. Returns true when
// the start of the text was reached.
bool skip_lines_back(TextPos& pos, uint32_t& count, const TextStore& store);
// Forward over blanks (32). No end test: a non-blank must follow.
void skip_spaces(TextPos& pos, const TextStore& store);
// Writes `value` `count` times from pos; pos ends one past the last byte.
void fill_bytes(TextPos& pos, uint8_t value, uint32_t count, const TextStore& store);
// Copies `count` bytes last to first; positions name the last byte of each run.
void move_bytes_up(uint32_t count, TextPos source_last, TextPos destination_last,
                   const TextStore& store);
// Copies `count` bytes first to last; positions name the first byte of each run.
void move_bytes_down(uint32_t count, TextPos source_first, TextPos destination_first,
                     const TextStore& store);
// Writes the line's characters at the screen cursor by teletype output,
// stopping before the first CR or after `max_count` characters.
void show_line(TextPos line_start, int max_count, const TextStore& store);
// Copies `count` text bytes from linear index `from` out to `destination`.
void read_text(const TextStore& store, uint32_t from, uint8_t* destination, uint32_t count);
// Copies `count` bytes from `source` into the text from linear index `to`.
void write_text(const TextStore& store, uint32_t to, const uint8_t* source, uint32_t count);
// Moves pos by a signed byte count in linear terms.
void shift_pos(TextPos& pos, int32_t count);
// Bytes from `first` to the later `second`.
inline uint32_t pos_distance(TextPos first, TextPos second) {
    return linear_index(second) - linear_index(first);
}
