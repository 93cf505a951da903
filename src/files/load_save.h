// LOAD, SAVE and SAVE ASM.
#pragma once

#include <cstdint>

#include "core/text_store.h"

enum class SaveMode { save_source, save_listing };

// The LOAD command: reads source_path + the name asked (in a batch run,
// batch_file_name) into the source buffer.
void load_source();
// Writes the source (as current_file_name, in source_path) or the listing
// (as its listing name, in listing_path) to disc, with the status row's
// messages and the overwrite question.
void save_text(SaveMode mode);
void save_source_command();
void save_listing_command();

// The largest file LOAD takes: the source buffer's stated maximum.
constexpr uint32_t load_size_limit = source_capacity;
