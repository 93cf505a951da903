// Ctrl+S and Ctrl+E mark a block of whole lines; Ctrl+B opens the block
// menu: hide, copy, move, delete, or save the block as a source file.
#pragma once

#include <string>

#include "core/text_store.h"

void mark_block_start();
void mark_block_end();
void block_menu();
void hide_block();
// Copies the block to the cursor line, or moves it there when `move` is set.
void copy_block(bool move);
void copy_block_here();
void move_block_here();
void delete_block();
// Asks for a name on the header row and saves the block under it.
void save_block();
// Writes the text from the line start `first` to `last` (inclusive) as the
// file `name` in source_path, with the overwrite question and the failures
// on the header row; nothing for an empty range or name.
void save_block_as(const std::string& name, TextPos first, TextPos last);
