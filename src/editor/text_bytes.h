// Runs of text bytes by linear index, in chunks that stay within one
// storage block.
#pragma once

#include <cstdint>

// Copies n bytes of the text from `from` to the non-overlapping run at `to`.
void copy_text_bytes(uint32_t from, uint32_t to, uint32_t n);
// Copies n bytes of the text at `from` out to `destination`.
void read_text_bytes(uint32_t from, uint8_t* destination, uint32_t n);
// Copies n bytes from `source` into the text at `to`.
void write_text_bytes(uint32_t to, const uint8_t* source, uint32_t n);
