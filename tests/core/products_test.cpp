// Runs of bytes appended to the listing: across the end of storage block 1,
// and up to the store's stated maximum and no further.
#include "core/products.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text_store.h"

namespace {

// The listing's bytes from linear index `from`, `count` of them.
std::string listing_bytes(uint32_t from, uint32_t count) {
    std::string bytes;
    for (uint32_t i = from; i < from + count; ++i) {
        bytes += static_cast<char>(byte_at(listing_buffer, pos_from_index(i)));
    }
    return bytes;
}

void fill_listing_to(uint32_t length) {
    make_empty(listing_buffer);
    for (uint32_t i = 0; i < length; ++i) ASSERT_TRUE(listing_append(listing_buffer, '.'));
}

const uint8_t run[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};

TEST(ListingRuns, ARunAcrossTheEndOfBlockOneContinuesInBlockTwo) {
    for (uint32_t before : {block1_size - 8, block1_size - 3, block1_size - 1, block1_size}) {
        fill_listing_to(before);
        ASSERT_TRUE(listing_append_bytes(listing_buffer, run, sizeof run)) << before;
        EXPECT_EQ(listing_buffer.length, before + sizeof run);
        EXPECT_EQ(listing_bytes(before, sizeof run), "ABCDEFGH") << before;
        // The split of the store stays the one set_text_length gives.
        const uint16_t end1 = listing_buffer.end1;
        const uint16_t end2 = listing_buffer.end2;
        set_text_length(listing_buffer, listing_buffer.length);
        EXPECT_EQ(listing_buffer.end1, end1) << before;
        EXPECT_EQ(listing_buffer.end2, end2) << before;
        // Byte appends carry on after the run.
        ASSERT_TRUE(listing_append(listing_buffer, 'Z'));
        EXPECT_EQ(listing_bytes(before + sizeof run, 1), "Z");
    }
}

TEST(ListingRuns, ARunThatDoesNotFitFillsTheStoreAndNoMore) {
    uint8_t* spare = byte_ptr(listing_buffer, pos_from_index(listing_capacity));
    spare[0] = 0x5A;
    spare[1] = 0xA5;
    fill_listing_to(listing_capacity - 3);
    EXPECT_FALSE(listing_append_bytes(listing_buffer, run, sizeof run));
    EXPECT_EQ(listing_buffer.length, listing_capacity);
    EXPECT_EQ(listing_bytes(listing_capacity - 3, 3), "ABC");
    EXPECT_EQ(spare[0], 0x5A);
    EXPECT_EQ(spare[1], 0xA5);
    EXPECT_FALSE(listing_append_bytes(listing_buffer, run, 1));
    EXPECT_TRUE(listing_append_bytes(listing_buffer, run, 0));
    EXPECT_EQ(listing_buffer.length, listing_capacity);
    make_empty(listing_buffer);
}

}  // namespace
