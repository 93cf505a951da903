#include "core/text_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/screen.h"
#include "session.h"

namespace {

// Fills the source store with `text` placed so that its first byte has the
// linear index `at`; the bytes before it are one line of 'x' ended by CR LF.
void put_text(const std::string& text, uint32_t at = 0) {
    set_text_length(source_buffer, at + static_cast<uint32_t>(text.size()));
    TextPos pos = text_start();
    if (at > 0) {
        fill_bytes(source_buffer, pos, 'x', at - 2);
        fill_bytes(source_buffer, pos, '\r', 1);
        fill_bytes(source_buffer, pos, '\n', 1);
    }
    for (char c : text) {
        *byte_ptr(source_buffer, pos) = static_cast<uint8_t>(c);
        step_forward(pos);
    }
}

TEST(TextStore, LengthSplit) {
    struct Case {
        uint32_t length, end1, end2;
        TextPos end;
    };
    const Case cases[] = {
        {0, 0, 0, {1, 0}},
        {1, 1, 0, {1, 1}},
        {65533, 65533, 0, {1, 65533}},
        {65534, 65534, 0, {2, 0}},
        {65535, 65534, 1, {2, 1}},
        {70000, 65534, 4466, {2, 4466}},
        {80000, 65534, 14466, {2, 14466}},
    };
    for (const Case& c : cases) {
        set_text_length(source_buffer, c.length);
        EXPECT_EQ(source_buffer.end1, c.end1) << c.length;
        EXPECT_EQ(source_buffer.end2, c.end2) << c.length;
        EXPECT_EQ(source_buffer.end1 + source_buffer.end2, c.length);
        const TextPos end = text_end(source_buffer);
        EXPECT_EQ(end.block, c.end.block) << c.length;
        EXPECT_EQ(end.offset, c.end.offset) << c.length;
        EXPECT_TRUE(at_text_end(source_buffer, end));
    }
    EXPECT_EQ(source_buffer.block2_capacity, 14468u);
    EXPECT_EQ(listing_buffer.block2_capacity, 54468u);
}

TEST(TextStore, StepAcrossTheBlockBoundary) {
    TextPos pos{1, 65532};
    step_forward(pos);
    EXPECT_EQ(pos.block, 1);
    EXPECT_EQ(pos.offset, 65533);
    step_forward(pos);
    EXPECT_EQ(pos.block, 2);
    EXPECT_EQ(pos.offset, 0);
    step_back(pos);
    EXPECT_EQ(pos.block, 1);
    EXPECT_EQ(pos.offset, 65533);

    shift_pos(pos, 3);
    EXPECT_EQ(linear_index(pos), 65536u);
    EXPECT_EQ(pos.block, 2);
    EXPECT_EQ(pos.offset, 2);
    shift_pos(pos, -65536);
    EXPECT_EQ(pos.block, 1);
    EXPECT_EQ(pos.offset, 0);
    EXPECT_EQ(pos_distance(TextPos{1, 65000}, TextPos{2, 100}), 634u);
}

// What callers see in place of the blocks: positions in text order, spans
// and pieces that stop where storage block 1 does, and the last byte.
TextStore& store_of_length(uint32_t length) {
    set_text_length(source_buffer, length);
    return source_buffer;
}

TEST(TextStore, PositionsSpansAndPiecesAcrossTheBoundary) {
    const TextPos last_of_block1{1, 65533};
    const TextPos first_of_block2{2, 0};
    EXPECT_TRUE(last_of_block1 < first_of_block2);
    EXPECT_TRUE(text_start() < last_of_block1);
    EXPECT_FALSE(first_of_block2 < last_of_block1);
    EXPECT_TRUE(first_of_block2 <= first_of_block2 && first_of_block2 >= first_of_block2);
    EXPECT_EQ(shifted(last_of_block1, 1), first_of_block2);
    EXPECT_EQ(shifted(first_of_block2, -1), last_of_block1);
    EXPECT_EQ(pos_from_index(65534), first_of_block2);

    struct SpanCase {
        uint32_t length, from;
        uint32_t span;  // bytes readable in one go from `from`
    };
    const SpanCase spans[] = {
        {70000, 0, 65534}, {70000, 65530, 4}, {70000, 65534, 4466}, {65534, 65534, 0},
        {100, 40, 60},     {100, 100, 0},     {65534, 65533, 1},
    };
    for (const SpanCase& c : spans) {
        const TextStore& store = store_of_length(c.length);
        const TextSpan span = span_at(store, pos_from_index(c.from));
        EXPECT_EQ(span.count, c.span) << c.length << " " << c.from;
        EXPECT_EQ(span.bytes, byte_ptr(store, pos_from_index(c.from)));
    }

    const TextStore& store = store_of_length(70000);
    const TextPieces two = text_pieces(store, pos_from_index(65500), 100);
    EXPECT_EQ(two.first, byte_ptr(store, pos_from_index(65500)));
    EXPECT_EQ(two.first_count, 34u);
    EXPECT_EQ(two.second, byte_ptr(store, first_of_block2));
    EXPECT_EQ(two.second_count, 66u);
    const TextPieces one = text_pieces(store, first_of_block2, 10);
    EXPECT_EQ(one.first_count, 10u);
    EXPECT_EQ(one.second_count, 0u);
    EXPECT_EQ(piece_bytes(two), 100u);

    EXPECT_EQ(last_byte_pos(store_of_length(65535)), first_of_block2);
    EXPECT_EQ(last_byte_pos(store_of_length(65534)), last_of_block1);
    EXPECT_EQ(last_byte_pos(store_of_length(0)), text_start());
    EXPECT_TRUE(at_or_past_end(store_of_length(65534), first_of_block2));
    EXPECT_FALSE(at_or_past_end(store_of_length(65535), first_of_block2));
}

TEST(TextStore, CountLines) {
    struct Case {
        const char* text;
        uint32_t lines;
    };
    const Case cases[] = {
        {"", 0},       {"AB\r\nCD", 2},    {"AB\r\n", 1},      {"\r\n\r\n", 2},
        {"A\nB\n", 2}, {"A\r\nB\r\nC", 3}, {"no line end", 1},
    };
    for (const Case& c : cases) {
        put_text(c.text);
        EXPECT_EQ(count_lines(source_buffer), c.lines) << c.text;
    }
    // The same texts placed across the block boundary.
    for (const Case& c : cases) {
        if (c.text[0] == '\0') continue;
        put_text(c.text, 65532);
        EXPECT_EQ(count_lines(source_buffer), c.lines + 1) << c.text;
    }
}

struct ScanCase {
    const char* name;
    std::string text;
    uint32_t placed_at;  // linear index of the text's first byte
    uint32_t from;       // offset in the text where the scan starts
    uint32_t count;
    uint32_t expect_at;  // offset in the text where it stops
    uint32_t expect_left;
    bool expect_flag;
};

TEST(TextStore, SkipLinesForward) {
    const std::string three = "L1\r\nL2\r\nL3\r\n";
    const ScanCase cases[] = {
        {"one line", three, 0, 0, 1, 4, 0, false},
        {"two lines", three, 0, 0, 2, 8, 0, false},
        {"last line ending CR LF: end, count stays", three, 0, 8, 1, 12, 1, true},
        {"more than there are", three, 0, 0, 10, 12, 8, true},
        {"last line without line end", "L1\r\nL2", 0, 4, 1, 6, 1, true},
        {"from the end", three, 0, 12, 1, 12, 1, true},
        {"CR at 65533, LF at 65534", "L1\r\nL2", 65531, 0, 1, 4, 0, false},
        {"across the boundary twice", three, 65530, 0, 2, 8, 0, false},
        {"bare LF", "A\nB\nC", 0, 0, 2, 4, 0, false},
    };
    for (const ScanCase& c : cases) {
        put_text(c.text, c.placed_at);
        TextPos pos = pos_from_index(c.placed_at + c.from);
        const LinesForward moved = skip_lines_forward(source_buffer, pos, c.count);
        EXPECT_EQ(linear_index(pos), c.placed_at + c.expect_at) << c.name;
        EXPECT_EQ(c.count - moved.lines, c.expect_left) << c.name;
        EXPECT_EQ(moved.end_reached, c.expect_flag) << c.name;
    }
}

TEST(TextStore, SkipLinesBack) {
    const std::string three = "L1\r\nL2\r\nL3\r\n";
    const ScanCase cases[] = {
        {"one line", three, 0, 8, 1, 4, 0, false},
        {"to the first line: start, one left", three, 0, 8, 2, 0, 1, true},
        {"ten from the third: start, nine left", three, 0, 8, 10, 0, 9, true},
        {"from the start", three, 0, 0, 1, 0, 1, true},
        {"from the end of text", three, 0, 12, 1, 8, 0, false},
        {"CR at 65533, LF at 65534", "L1\r\nL2\r\n", 65531, 4, 1, 0, 0, false},
        {"line start right after the boundary", "AB\r\nCD\r\n", 65530, 4, 1, 0, 0, false},
        {"empty lines", "\r\n\r\n\r\n", 0, 6, 2, 2, 0, false},
        {"text starting with LF", "\nA\r\n", 0, 1, 1, 0, 1, true},
    };
    for (const ScanCase& c : cases) {
        put_text(c.text, c.placed_at);
        TextPos pos = pos_from_index(c.placed_at + c.from);
        const LinesBack moved = skip_lines_back(source_buffer, pos, c.count);
        EXPECT_EQ(linear_index(pos), c.placed_at + c.expect_at) << c.name;
        EXPECT_EQ(c.count - moved.lines, c.expect_left) << c.name;
        EXPECT_EQ(moved.start_reached, c.expect_flag) << c.name;
    }
}

TEST(TextStore, SkipSpacesAndFillAcrossTheBoundary) {
    set_text_length(source_buffer, 65540);
    TextPos pos{1, 65530};
    fill_bytes(source_buffer, pos, ' ', 8);
    EXPECT_EQ(linear_index(pos), 65538u);
    *byte_ptr(source_buffer, pos) = 'Z';
    TextPos scan{1, 65530};
    skip_spaces(source_buffer, scan);
    EXPECT_EQ(scan.block, 2);
    EXPECT_EQ(scan.offset, 4);
    EXPECT_EQ(byte_at(source_buffer, scan), 'Z');
}

TEST(TextStore, MovesKeepEveryByte) {
    // A pattern of 70000 bytes moved down by 1000 and back up by 1000, in the
    // listing store which has room for both.
    const uint32_t count = 70000;
    set_text_length(listing_buffer, count + 1000);
    TextPos pos = text_start();
    for (uint32_t k = 0; k < count + 1000; ++k) {
        *byte_ptr(listing_buffer, pos) = static_cast<uint8_t>(k * 7 + k / 251);
        step_forward(pos);
    }
    const std::string before = store_text(listing_buffer);

    move_bytes_down(listing_buffer, pos_from_index(1000), text_start(), count);
    std::string after = store_text(listing_buffer);
    EXPECT_EQ(after.substr(0, count), before.substr(1000, count));
    EXPECT_EQ(after.substr(count), before.substr(count));  // the bytes past the run stay

    move_bytes_up(listing_buffer, pos_from_index(count - 1), pos_from_index(count + 999), count);
    after = store_text(listing_buffer);
    EXPECT_EQ(after.substr(1000, count), before.substr(1000, count));
}

TEST(TextStore, ShowLineWritesGlyphsUpToCrOrMaximum) {
    struct Case {
        std::string text;
        int max;
        std::string shown;
    };
    const Case cases[] = {
        {"\r\nNEXT", 80, ""},
        {std::string(100, 'A') + "\r\n", 80, std::string(80, 'A')},
        {"AB\x07"
         "C\bD\r\n",
         80,
         "AB\x07"
         "C\bD"},              // control bytes are cells, not actions
        {"LAST", 80, "LAST"},  // ends at the end of the text
    };
    for (const Case& c : cases) {
        put_text(c.text);
        screen_reset();
        show_line(source_buffer, text_start(), c.max);
        EXPECT_EQ(screen_row_text(1).substr(0, c.shown.size()), c.shown);
        EXPECT_EQ(screen.cursor_column, static_cast<int>(c.shown.size() % 80) + 1);
    }
}

}  // namespace

namespace {

// A caller's position outside the storage stops a debug build at once.
TEST(TextStoreDeathTest, PositionsOutsideTheStorageStopADebugBuild) {
    const uint32_t block2_storage = source_buffer.block2_capacity;
    struct Case {
        const char* name;
        TextPos pos;
        bool wrong_in_any_store;  // linear_index, which knows no store, refuses it too
    };
    const Case cases[] = {
        {"offset 65534 of block 1", TextPos{1, static_cast<uint16_t>(block1_size)}, true},
        {"block 2 past its storage", TextPos{2, static_cast<uint16_t>(block2_storage)}, false},
        {"block 0", TextPos{0, 0}, true},
        {"block 3", TextPos{3, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_DEBUG_DEATH(static_cast<void>(byte_ptr(source_buffer, c.pos)), "") << c.name;
        if (c.wrong_in_any_store) {
            EXPECT_DEBUG_DEATH(static_cast<void>(linear_index(c.pos)), "") << c.name;
        }
    }
    // The last byte of each block's storage is a valid position.
    EXPECT_EQ(byte_ptr(source_buffer, TextPos{1, block1_size - 1}),
              source_buffer.block1 + block1_size - 1);
    EXPECT_EQ(byte_ptr(source_buffer, TextPos{2, static_cast<uint16_t>(block2_storage - 1)}),
              source_buffer.block2 + block2_storage - 1);
}

}  // namespace
