// Whole texts from and to disc. A file is read in whole into a staging area
// before any text is changed. A text is written in one go: up to two runs of
// bytes (the parts of a text in the two storage blocks) go to a temporary
// file that takes the old file's place only when every byte is written, so
// that a failure leaves the old file as it was.
#pragma once

#include <cstdint>
#include <string>

#include "core/text_store.h"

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
// Why a write failed, in words, for the line after the run: "permission
// denied", "the directory takes no new file (read-only or missing)", ...
std::string write_failure_reason(TextFileResult result);

enum class TextReadResult {
    read,
    not_found,    // no normal file of that name
    find_failed,  // the look-up failed otherwise
    open_failed,  // the file could not be opened
    too_large,    // it holds more than the limit
    read_failed,  // a transfer failed or came back short
};

// Reads the file of `full_name` (a DOS name) whole into `buffer`, which
// holds `size_limit` bytes, when the file holds no more; in transfers of at
// most largest_transfer bytes. `length` receives the bytes read.
TextReadResult read_text_file(const std::string& full_name, uint8_t* buffer, uint32_t size_limit,
                              uint32_t& length);
// The same for a file at a host path taken as written (the command-line
// tools' sources), of any kind that can be read, up to its end; no look-up
// comes first. On open_failed errno says why.
TextReadResult read_host_text_file(const std::string& host_path, uint8_t* buffer,
                                   uint32_t size_limit, uint32_t& length);
