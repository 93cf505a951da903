// LOAD, SAVE, SAVE ASM and the editor's block save.
#pragma once

#include <string>

#include "text/text_store.h"

enum class SaveMode { save_source, save_listing, save_block };

// The typed name with ".SRC" appended unless it already ends in ".SRC".
std::string normalise_source_name(const std::string& typed_name);
// current_file_name with ".ASM" in place of its last four characters; empty
// when no file is named.
std::string listing_file_name();

// The LOAD command: reads source_path + the name into the source buffer.
void load_source();
// Writes a text to disc. For save_block the name is prompt_answer and the
// block runs from block_start to block_end inclusive (the editor's marks).
void save_text(SaveMode mode, TextPos block_start = TextPos{1, 0},
               TextPos block_end = TextPos{1, 0});
void save_source_command();
void save_listing_command();

// The largest file LOAD takes: the source buffer's stated maximum.
constexpr uint32_t load_size_limit = source_capacity;
