// The two in-memory text stores and the primitives that walk them.
//
// A text is held in a first storage block of 65534 bytes and a second block
// for the rest. Positions are (block, offset) pairs; these primitives are the
// only code that knows where block 1 ends: callers compare, step and shift
// positions, read and write bytes and runs of bytes through them, and never
// reach into the blocks. They trust their callers: positions lie inside the
// text (or at its end) and counts are at least 1. Debug builds check that no
// position or run leaves the store's storage, so that a caller's fault stops
// at once instead of overwriting memory.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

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
// The most bytes one file transfer moves: a text is read and written in at
// most one transfer per storage block.
constexpr uint32_t largest_transfer = block1_size;
// Storage bytes past the stated maximum: room for the assembler's guard line end.
constexpr uint32_t spare_storage_bytes = 2;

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
// The stated maximum of the store: its storage less the two spare bytes.
inline uint32_t text_capacity(const TextStore& store) {
    return storage_size(store) - spare_storage_bytes;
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
inline void set_byte(const TextStore& store, TextPos pos, uint8_t value) {
    *byte_ptr(store, pos) = value;
}

// Positions in text order. Every position has one form ((1, 65534) is never
// made), so the pairs compare as they are.
inline bool operator==(TextPos a, TextPos b) {
    return a.block == b.block && a.offset == b.offset;
}
inline bool operator!=(TextPos a, TextPos b) {
    return !(a == b);
}
inline bool operator<(TextPos a, TextPos b) {
    return a.block != b.block ? a.block < b.block : a.offset < b.offset;
}
inline bool operator>(TextPos a, TextPos b) {
    return b < a;
}
inline bool operator<=(TextPos a, TextPos b) {
    return !(b < a);
}
inline bool operator>=(TextPos a, TextPos b) {
    return !(a < b);
}

// Whether no text byte lies at pos: it is the end of the text or beyond it.
inline bool at_or_past_end(const TextStore& store, TextPos pos) {
    return linear_index(pos) >= store.length;
}
// The position of the last text byte; the start of an empty text.
inline TextPos last_byte_pos(const TextStore& store) {
    return pos_from_index(store.length > 0 ? store.length - 1 : 0);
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

// What a move over lines did.
struct LinesForward {
    uint32_t lines;    // LF bytes passed (the byte that reaches the end is not counted)
    bool end_reached;  // the move stopped at the end of the text
};
struct LinesBack {
    uint32_t lines;      // lines moved back
    bool start_reached;  // the move stopped at the start of the text
};

// Every call takes the store first, then the positions it works at, then
// counts and values.

// Moves pos past `count` LF bytes, or to the end of the text.
LinesForward skip_lines_forward(const TextStore& store, TextPos& pos, uint32_t count);
// From a line start, back to the start of the line `count` lines earlier, or to
// the start of the text.
LinesBack skip_lines_back(const TextStore& store, TextPos& pos, uint32_t count);
// Forward over blanks (32). No end test: a non-blank must follow.
void skip_spaces(const TextStore& store, TextPos& pos);
// Writes `value` `count` times from pos; pos ends one past the last byte.
void fill_bytes(const TextStore& store, TextPos& pos, uint8_t value, uint32_t count);
// Copies `count` bytes last to first; positions name the last byte of each run.
void move_bytes_up(const TextStore& store, TextPos source_last, TextPos destination_last,
                   uint32_t count);
// Copies `count` bytes first to last; positions name the first byte of each run.
void move_bytes_down(const TextStore& store, TextPos source_first, TextPos destination_first,
                     uint32_t count);
// Writes the line's characters at the screen cursor by teletype output,
// stopping before the first CR or after `max_count` characters.
void show_line(const TextStore& store, TextPos line_start, int max_count);
// Copies `count` text bytes from `from` on out to `destination`.
void read_text(const TextStore& store, TextPos from, uint8_t* destination, uint32_t count);
// Copies `count` bytes from `source` into the text from `to` on.
void write_text(const TextStore& store, TextPos to, const uint8_t* source, uint32_t count);

// Appends one byte to the end of the text; false, and nothing written, when
// the text is at `capacity`, the store's stated maximum (source_capacity or
// listing_capacity: a constant at the call, so that the test is one compare).
// Inline: the assembler writes the listing byte by byte.
inline bool append_byte(TextStore& store, uint8_t byte, uint32_t capacity) {
    assert(capacity == text_capacity(store) && store.length <= capacity);
    if (store.length == capacity) return false;
    if (store.length < block1_size) {
        store.block1[store.end1++] = byte;
    } else {
        store.block2[store.end2++] = byte;
    }
    ++store.length;
    return true;
}
// Appends `count` bytes to the end of the text, as many as the stated
// maximum `capacity` leaves room for; returns how many were taken.
inline uint32_t append_bytes(TextStore& store, const uint8_t* bytes, uint32_t count,
                             uint32_t capacity) {
    assert(capacity == text_capacity(store) && store.length <= capacity);
    const uint32_t room = capacity - store.length;
    const uint32_t taken = count < room ? count : room;
    const uint32_t into_block1 = store.length >= block1_size          ? 0
                                 : taken < block1_size - store.length ? taken
                                                                      : block1_size - store.length;
    std::memcpy(store.block1 + store.end1, bytes, into_block1);
    std::memcpy(store.block2 + store.end2, bytes + into_block1, taken - into_block1);
    store.end1 = static_cast<uint16_t>(store.end1 + into_block1);
    store.end2 = static_cast<uint16_t>(store.end2 + (taken - into_block1));
    store.length += taken;
    return taken;
}

// A run of text as the store holds it: up to two spans of consecutive bytes
// (the parts in the two storage blocks), for transfers made in one go.
struct TextPieces {
    const uint8_t* first;  // the first span, or the only one
    uint32_t first_count;
    const uint8_t* second;  // the rest, when the run crosses into block 2
    uint32_t second_count;
};
// The `count` text bytes from `from` on.
TextPieces text_pieces(const TextStore& store, TextPos from, uint32_t count);
inline uint32_t piece_bytes(const TextPieces& pieces) {
    return pieces.first_count + pieces.second_count;
}
// Bytes that follow one another in storage.
struct TextSpan {
    const uint8_t* bytes;
    uint32_t count;  // 0 at the end of the text
};
// The bytes from `from` that follow one another in storage, up to the end of
// the text: a scan reads them as one span, then asks again from its end.
inline TextSpan span_at(const TextStore& store, TextPos from) {
    const uint32_t index = linear_index(from);
    const uint32_t left = index < store.length ? store.length - index : 0;
    const uint32_t count =
        from.block == 1 && left > block1_size - index ? block1_size - index : left;
    return TextSpan{byte_ptr(store, from), count};
}

// Moves pos by a signed byte count in linear terms.
void shift_pos(TextPos& pos, int32_t count);
// pos moved by a signed byte count.
inline TextPos shifted(TextPos pos, int32_t count) {
    return pos_from_index(static_cast<uint32_t>(static_cast<int64_t>(linear_index(pos)) + count));
}
// Bytes from `first` to the later `second`.
inline uint32_t pos_distance(TextPos first, TextPos second) {
    return linear_index(second) - linear_index(first);
}
