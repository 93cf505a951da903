#include "files/recovery_file.h"

#include "core/shared_state.h"
#include "core/source_on_disc.h"
#include "core/text_file.h"
#include "core/text_store.h"
#include "platform/files.h"

namespace {

constexpr char unnamed_source[] = "UNNAMED.SRC";
constexpr char recovery_suffix[] = ".RECOVERED";
// Names tried before giving up: enough for every run a user could leave behind.
constexpr int recovery_attempts = 100;

std::string reason_of(int dos_error) {
    switch (dos_error) {
        case dos_access_denied:
            return "access denied";
        case dos_path_not_found:
        case dos_file_not_found:
            return "no such directory";
        case dos_write_protected:
            return "the disc is read-only";
        case dos_disc_full:
            return "the disc is full";
        case dos_file_exists:
            return "every recovery name is taken";
        default:
            return "write error";
    }
}

// Writes both pieces; a short write is a full disc.
int write_pieces(FileHandle& handle, const TextPieces& pieces) {
    const uint8_t* runs[] = {pieces.first, pieces.second};
    const uint32_t counts[] = {pieces.first_count, pieces.second_count};
    for (int k = 0; k < 2; ++k) {
        if (counts[k] == 0) continue;
        uint32_t written = 0;
        const int error = file_write(handle, runs[k], counts[k], written);
        if (error != dos_ok) return error;
        if (written != counts[k]) return dos_disc_full;
    }
    return dos_ok;
}

}  // namespace

std::string recovery_file_name(const std::string& directory, const std::string& source_name,
                               int attempt) {
    std::string name = directory + (source_name.empty() ? unnamed_source : source_name);
    name += recovery_suffix;
    if (attempt > 0) name += "." + std::to_string(attempt);
    return name;
}

Recovery keep_changed_source() {
    if (!source_changed_since_noted()) return Recovery{RecoveryOutcome::unchanged, "", ""};
    const std::string first = recovery_file_name(shared.source_path, shared.current_file_name, 0);
    FileHandle handle;
    int error = dos_file_exists;
    std::string name = first;
    for (int attempt = 0; attempt < recovery_attempts && error == dos_file_exists; ++attempt) {
        name = recovery_file_name(shared.source_path, shared.current_file_name, attempt);
        error = file_create_new(name, handle);
    }
    if (error != dos_ok) {
        return Recovery{RecoveryOutcome::failed, host_path_of(first), reason_of(error)};
    }
    const std::string host_path = handle.final_path;
    error = write_pieces(handle, text_pieces(source_buffer, text_start(), source_buffer.length));
    const int close_error = file_close(handle);
    if (error == dos_ok) error = close_error;
    if (error != dos_ok) {
        // Part of a text is no copy of it: the file goes, the failure is said.
        file_delete(name);
        return Recovery{RecoveryOutcome::failed, host_path, reason_of(error)};
    }
    return Recovery{RecoveryOutcome::written, host_path, ""};
}
