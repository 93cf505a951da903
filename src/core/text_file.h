// A text written to disc in one go: up to two runs of bytes (the parts of a
// text in the two storage blocks) go to a temporary file that takes the old
// file's place only when every byte is written, so that a failure leaves the
// old file as it was.
#pragma once

#include <cstdint>
#include <string>

#include "core/text_store.h"

struct TextPieces {
    const uint8_t* first;  // the bytes in storage block 1, or the only run
    uint32_t first_count;
    const uint8_t* second;  // the rest, in storage block 2
    uint32_t second_count;
};

// The text bytes from linear index `from`, `count` of them, as the store holds them.
TextPieces text_pieces(const TextStore& store, uint32_t from, uint32_t count);
inline uint32_t piece_bytes(const TextPieces& pieces) {
    return pieces.first_count + pieces.second_count;
}

enum class TextFileResult {
    written,
    access_denied,    // the file could not be created: access refused
    write_protected,  // the file could not be created for another reason
    write_error,      // a write or the final close failed
    disc_full,        // no room: a write came back short, or the disc or quota was full
};

// Writes the pieces to the host file of `full_name` (a DOS name).
TextFileResult write_text_file(const std::string& full_name, const TextPieces& pieces);
// The message of a failed write of the file `name`, with its leading blank:
// " UNABLE TO OPEN FILE name", " DISC WRITE PROTECTED", " WRITE ERROR", " DISC FULL".
std::string write_failure_message(TextFileResult result, const std::string& name);
