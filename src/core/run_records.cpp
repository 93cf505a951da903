#include "core/run_records.h"

#include <cstdint>

#include "core/products.h"
#include "core/run_notes.h"
#include "core/shared_state.h"
#include "core/source_on_disc.h"
#include "core/text_store.h"

namespace {

// The stores' storage: the stated maximum and the two spare bytes.
struct StoreStorage {
    uint8_t source_block1[block1_size];
    uint8_t source_block2[source_capacity + spare_storage_bytes - block1_size];
    uint8_t listing_block1[block1_size];
    uint8_t listing_block2[listing_capacity + spare_storage_bytes - block1_size];
};
StoreStorage storage;

}  // namespace

SharedState shared;
TextStore source_buffer{
    storage.source_block1, storage.source_block2, sizeof storage.source_block2, 0, 0, 0};
TextStore listing_buffer{
    storage.listing_block1, storage.listing_block2, sizeof storage.listing_block2, 0, 0, 0};
Products products;

void reset_run_records() {
    shared = SharedState{};
    make_empty(source_buffer);
    discard_products();
    note_source_on_disc();
    forget_run_notes();
}
