#include "files/recovery_file.h"

#include <vector>

#include "core/run_notes.h"
#include "core/shared_state.h"
#include "core/source_on_disc.h"
#include "core/text_file.h"
#include "core/text_store.h"
#include "platform/files.h"
#include "platform/recovery_place.h"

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

// Failures of the directory rather than of the disc or the text: the other
// place may take the copy.
bool directory_refused(int dos_error) {
    return dos_error == dos_access_denied || dos_error == dos_write_protected ||
           dos_error == dos_path_not_found || dos_error == dos_file_not_found;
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

struct Attempt {
    int error;
    std::string host_path;  // where the copy is, or the first name tried
};

// Creates the first free name that `name_of(attempt)` gives and writes the
// text to it; a file written in part is removed.
template <typename NameOf>
Attempt write_copy(NameOf name_of) {
    FileHandle handle;
    int error = dos_file_exists;
    std::string name;
    for (int attempt = 0; attempt < recovery_attempts && error == dos_file_exists; ++attempt) {
        name = name_of(attempt);
        error = file_create_new(name, handle);
    }
    if (error != dos_ok) return Attempt{error, host_path_of(name_of(0))};
    const std::string host_path = handle.final_path;
    error = write_pieces(handle, text_pieces(source_buffer, text_start(), source_buffer.length));
    const int close_error = file_close(handle);
    if (error == dos_ok) error = close_error;
    // Part of a text is no copy of it.
    if (error != dos_ok) file_delete(name);
    return Attempt{error, host_path};
}

Attempt write_beside_source(const std::string& source_name) {
    return write_copy(
        [&](int attempt) { return recovery_file_name(shared.source_path, source_name, attempt); });
}

Attempt write_in_place(const std::string& source_name) {
    const std::string place = recovery_place();
    const int error = make_recovery_place(place);
    if (error != dos_ok) return Attempt{error, place.empty() ? "the recovery place" : place};
    const std::string stamp = recovery_time_stamp();
    Attempt written = write_copy(
        [&](int attempt) { return recovery_copy_name(place, source_name, stamp, attempt); });
    if (written.error == dos_ok) prune_recovery_copies(place, recovery_copies_kept);
    return written;
}

Recovery recovery_of(const Attempt& attempt) {
    if (attempt.error == dos_ok) return Recovery{RecoveryOutcome::written, attempt.host_path, ""};
    return Recovery{RecoveryOutcome::failed, attempt.host_path, reason_of(attempt.error)};
}

// The first attempt's failure, with the second's when that was tried too.
Recovery either(const Attempt& first, const Attempt& second) {
    if (second.error == dos_ok) return recovery_of(second);
    Recovery failed = recovery_of(first);
    failed.reason += "; nor in " + second.host_path + ": " + reason_of(second.error);
    return failed;
}

// Whether the text is byte for byte the file `dos_name` on disc.
bool text_equals_file(const std::string& dos_name) {
    FileHandle handle;
    uint64_t size = 0;
    if (file_open_read(dos_name, handle, size) != dos_ok) return false;
    bool equal = size == source_buffer.length;
    std::vector<uint8_t> on_disc(equal ? source_buffer.length : 0);
    uint32_t got = 0;
    if (equal && !on_disc.empty()) {
        equal = file_read(handle, on_disc.data(), source_buffer.length, got) == dos_ok &&
                got == source_buffer.length;
    }
    file_close(handle);
    if (!equal || on_disc.empty()) return equal;
    std::vector<uint8_t> now(source_buffer.length);
    read_text(source_buffer, text_start(), now.data(), source_buffer.length);
    return now == on_disc;
}

}  // namespace

std::string recovery_file_name(const std::string& directory, const std::string& source_name,
                               int attempt) {
    std::string name = directory + (source_name.empty() ? unnamed_source : source_name);
    name += recovery_suffix;
    if (attempt > 0) name += "." + std::to_string(attempt);
    return name;
}

std::string recovery_copy_name(const std::string& place, const std::string& source_name,
                               const std::string& time_stamp, int attempt) {
    std::string name = source_name.empty() ? unnamed_source : source_name;
    // The copy stays in the place, whatever the source's name holds.
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == ':') c = '_';
    }
    name += "." + time_stamp;
    if (attempt > 0) name += "." + std::to_string(attempt);
    return place + "/" + name + recovery_suffix;
}

Recovery keep_changed_source() {
    if (!source_changed_since_noted()) return Recovery{RecoveryOutcome::unchanged, "", ""};
    const Attempt beside = write_beside_source(shared.current_file_name);
    if (beside.error == dos_ok || !directory_refused(beside.error)) return recovery_of(beside);
    return either(beside, write_in_place(shared.current_file_name));
}

Recovery keep_discarded_source(const std::string& source_name) {
    if (!source_changed_since_noted()) return Recovery{RecoveryOutcome::unchanged, "", ""};
    if (!source_name.empty() && text_equals_file(shared.source_path + source_name)) {
        return Recovery{RecoveryOutcome::unchanged, "", ""};
    }
    const Attempt in_place = write_in_place(source_name);
    Recovery recovery = recovery_of(in_place);
    if (in_place.error != dos_ok && directory_refused(in_place.error)) {
        recovery = either(in_place, write_beside_source(source_name));
    }
    if (recovery.outcome == RecoveryOutcome::written) {
        note_recovery_copy(recovery.host_path);
    } else {
        note_failure("the changed text of " +
                         (source_name.empty() ? std::string(unnamed_source) : source_name),
                     "could not be kept in " + recovery.host_path + " (" + recovery.reason + ")");
    }
    return recovery;
}
