#include "core/run_records.h"

#include <cstdint>

#include "core/products.h"
#include "core/run_notes.h"
#include "core/shared_state.h"
#include "core/source_on_disc.h"
#include "core/text_store.h"

namespace {

// The stores' storage: the stated maximum and the two spare bytes.
uint8_t source_block1[block1_size];
uint8_t source_block2[source_capacity + spare_storage_bytes - block1_size];
uint8_t listing_block1[block1_size];
uint8_t listing_block2[listing_capacity + spare_storage_bytes - block1_size];

}  // namespace

SharedState shared;
TextStore source_buffer{source_block1, source_block2, sizeof source_block2, 0, 0, 0};
TextStore listing_buffer{listing_block1, listing_block2, sizeof listing_block2, 0, 0, 0};
Products products;

void reset_run_records() {
    shared = SharedState{};
    make_empty(source_buffer);
    discard_products();
    note_source_on_disc();
    forget_run_notes();
}
