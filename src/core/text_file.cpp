#include "core/text_file.h"

#include "platform/files.h"

TextPieces text_pieces(const TextStore& store, uint32_t from, uint32_t count) {
    if (from >= block1_size) {
        return TextPieces{store.block2 + (from - block1_size), count, nullptr, 0};
    }
    const uint32_t in_block1 = count < block1_size - from ? count : block1_size - from;
    return TextPieces{store.block1 + from, in_block1, store.block2, count - in_block1};
}

TextFileResult write_text_file(const std::string& full_name, const TextPieces& pieces) {
    FileHandle handle;
    const int create_error = file_create(full_name, handle);
    if (create_error == dos_access_denied) return TextFileResult::access_denied;
    // No room for the new file (no free inode, quota reached) is a full disc.
    if (create_error == dos_disc_full) return TextFileResult::disc_full;
    if (create_error != dos_ok) return TextFileResult::write_protected;
    uint32_t asked = pieces.first_count;
    uint32_t written = 0;
    int write_error = file_write(handle, pieces.first, pieces.first_count, written);
    // The second piece follows only a first piece written whole, so a file
    // never gets a hole where a short write stopped.
    if (write_error == dos_ok && pieces.second_count > 0 && written > 0 && written == asked) {
        asked = pieces.second_count;
        write_error = file_write(handle, pieces.second, pieces.second_count, written);
    }
    if (write_error != dos_ok || written < asked) {
        file_discard(handle);
        return write_error != dos_ok ? TextFileResult::write_error : TextFileResult::disc_full;
    }
    const int close_error = file_close(handle);
    if (close_error == dos_disc_full) return TextFileResult::disc_full;
    if (close_error != dos_ok) return TextFileResult::write_error;
    return TextFileResult::written;
}

std::string write_failure_message(TextFileResult result, const std::string& name) {
    switch (result) {
        case TextFileResult::access_denied:
            return " UNABLE TO OPEN FILE " + name;
        case TextFileResult::write_protected:
            return " DISC WRITE PROTECTED";
        case TextFileResult::disc_full:
            return " DISC FULL";
        default:
            return " WRITE ERROR";
    }
}
