// Ctrl+S and Ctrl+E mark a block of whole lines; Ctrl+B opens the block
// menu: hide, copy, move, delete, or save the block as a source file.
#pragma once

void mark_block_start();
void mark_block_end();
void block_menu();
void hide_block();
// Copies the block to the cursor line, or moves it there when `move` is set.
void copy_block(bool move);
void delete_block();
void save_block();
