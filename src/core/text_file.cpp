#include "core/text_file.h"

#include <cstdio>

#include "platform/files.h"

TextReadResult read_text_file(const std::string& full_name, uint8_t* buffer, uint32_t size_limit,
                              uint32_t& length) {
    FindData found;
    const int find_error = file_find_first(full_name, found);
    if (find_error == dos_no_more_files) return TextReadResult::not_found;
    if (find_error != dos_ok) return TextReadResult::find_failed;
    FileHandle handle;
    uint64_t size = 0;
    if (file_open_read(full_name, handle, size) != dos_ok) return TextReadResult::open_failed;
    if (size > size_limit) {
        file_close(handle);
        return TextReadResult::too_large;
    }
    const auto total = static_cast<uint32_t>(size);
    for (uint32_t done = 0; done < total;) {
        const uint32_t asked = total - done < largest_transfer ? total - done : largest_transfer;
        uint32_t got = 0;
        if (file_read(handle, buffer + done, asked, got) != dos_ok || got != asked) {
            file_close(handle);
            return TextReadResult::read_failed;
        }
        done += asked;
    }
    file_close(handle);
    length = total;
    return TextReadResult::read;
}

TextReadResult read_host_text_file(const std::string& host_path, uint8_t* buffer,
                                   uint32_t size_limit, uint32_t& length) {
    std::FILE* file = std::fopen(host_path.c_str(), "rb");
    if (file == nullptr) return TextReadResult::open_failed;
    const auto got = static_cast<uint32_t>(std::fread(buffer, 1, size_limit, file));
    // One byte past the limit tells an oversize file.
    const bool more = got == size_limit && std::fgetc(file) != EOF;
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return TextReadResult::read_failed;
    if (more) return TextReadResult::too_large;
    length = got;
    return TextReadResult::read;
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

std::string write_failure_reason(TextFileResult result) {
    switch (result) {
        case TextFileResult::access_denied:
            return "permission denied (the file or its directory is not writable by you)";
        case TextFileResult::write_protected:
            return "the directory takes no new file (read-only, or missing)";
        case TextFileResult::disc_full:
            return "no space left on the disc (or the quota is full)";
        default:
            return "write error";
    }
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
