// An assembly as a call: it reads the store it is given and fills the listing
// and products it is given, and nothing else. The run's own records (the
// source and listing stores, the products with their error mark) keep what
// they held, so a caller such as the disassembler's round trip can assemble
// beside an open session.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "assembler/assembler.h"
#include "core/products.h"
#include "core/text_store.h"

namespace {

// A store of its own, with the stated maximum of the source or the listing and
// the spare bytes.
template <uint32_t capacity>
struct OwnStore {
    uint8_t block1[block1_size];
    uint8_t block2[capacity + spare_storage_bytes - block1_size];
    TextStore store{block1, block2, sizeof block2, 0, 0, 0};

    void load(std::string_view text) {
        set_text_length(store, static_cast<uint32_t>(text.size()));
        write_text(store, text_start(), reinterpret_cast<const uint8_t*>(text.data()),
                   store.length);
    }
};

// Static: the stores are large, and their blocks must not move.
OwnStore<source_capacity> own_source;
OwnStore<listing_capacity> own_listing;
Products own_products;

struct Case {
    const char* name;
    const char* source;
    bool fails;
    uint32_t error_at;  // error_line_position's index when it fails
};

TEST(AssemblyCall, FillsOnlyTheRecordsItIsGiven) {
    const Case cases[] = {
        {"a program", " ORG $80\r\nL LDA #1\r\n BRA L\r\n END\r\n", false, 0},
        {"an unknown mnemonic on line 2", " ORG $80\r\n XYZ\r\n END\r\n", true, 10},
    };
    for (const Case& c : cases) {
        // The run's records hold a listing, an object and an error mark of their own.
        const std::string run_listing = "RUN LISTING\r\n";
        set_text_length(listing_buffer, static_cast<uint32_t>(run_listing.size()));
        write_text(listing_buffer, text_start(),
                   reinterpret_cast<const uint8_t*>(run_listing.data()), listing_buffer.length);
        products.object_length = 2;
        products.listing_line_count = 1;
        products.error_mark = ErrorMark{true, pos_from_index(7)};

        own_source.load(c.source);
        own_listing.load("");
        TextStore& listing = own_listing.store;
        Products& made = own_products;
        const AssemblyResult result =
            assemble_source(own_source.store, "OWN.SRC", listing, made, nullptr);

        EXPECT_EQ(result.error_mark.error_flag, c.fails) << c.name;
        if (c.fails) {
            EXPECT_EQ(linear_index(result.error_mark.error_line_position), c.error_at) << c.name;
            EXPECT_EQ(listing.length, 0u) << c.name;
            EXPECT_EQ(made.object_length, 0u) << c.name;
        } else {
            EXPECT_GT(listing.length, 0u) << c.name;
            EXPECT_GT(made.object_length, 0u) << c.name;
            EXPECT_EQ(made.listing_line_count, 4u) << c.name;
        }
        EXPECT_EQ(result.transcript.lines[0], "ASSEMBLE OWN.SRC PASS 1") << c.name;
        // The run's records are as they were.
        EXPECT_EQ(listing_buffer.length, run_listing.size()) << c.name;
        EXPECT_EQ(products.object_length, 2u) << c.name;
        EXPECT_EQ(products.listing_line_count, 1u) << c.name;
        EXPECT_TRUE(products.error_mark.error_flag) << c.name;
        EXPECT_EQ(linear_index(products.error_mark.error_line_position), 7u) << c.name;
    }
    discard_products();
}

}  // namespace
