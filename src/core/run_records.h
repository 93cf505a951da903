// The records the whole run shares, each reached by name from every
// subsystem: the shared state (shared_state.h), the source and listing stores
// (text_store.h) and the products made from the source (products.h). They are
// defined together in run_records.cpp and start a new run together: start-up,
// and with it every test session, calls reset_run_records(). The subsystems'
// own records (the editor's, the target link's) are reset by their owners.
#pragma once

// shared as SharedState{} makes it, both stores empty, the products
// discarded, the empty source noted as the text on disc, no run notes.
void reset_run_records();
