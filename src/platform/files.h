// DOS-like file services over the host file system, with DOS error codes.
//
// A DOS name maps to a host path: a leading drive "X:" is the directory in
// QUILLMOR_DRIVE_X (by default the current directory), "\" becomes "/", and a
// name without a drive is a host path as written. Each path component that is
// not found exactly is matched case-insensitively, and the name found on disc
// is used; new files get the name as typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum DosError : int {
    dos_ok = 0,
    dos_file_not_found = 2,
    dos_path_not_found = 3,
    dos_access_denied = 5,
    dos_invalid_handle = 6,
    dos_no_more_files = 18,
    dos_write_protected = 19,
    dos_general_failure = 31,
    dos_disc_full = 39,
    dos_file_exists = 80,
};

// The host path for a DOS name, with existing components resolved
// case-insensitively.
std::string host_path_of(std::string_view dos_name);

// A search over normal files (regular, not hidden), names in sorted order.
struct FindData {
    std::string name;   // the name as stored on disc
    uint32_t size = 0;  // bytes (clamped to 32 bits)
    std::vector<std::pair<std::string, uint32_t>> matches;
    size_t next = 0;
};
// The last component of `pattern` may hold * and ?, matched without regard to
// case. Returns dos_ok with the first match, dos_no_more_files when nothing
// matches, dos_path_not_found when the directory is missing.
DosError file_find_first(std::string_view pattern, FindData& found);
DosError file_find_next(FindData& found);

struct FileHandle {
    int descriptor = -1;
    std::string final_path;  // where a created file ends up
    std::string temp_path;   // the file being written, renamed over final_path on close
    bool replaces_existing = false;
    // The old file's permission bits, owner and group, kept by the new one.
    uint32_t existing_mode = 0;
    uint32_t existing_owner = 0;
    uint32_t existing_group = 0;
    // An old file with more than one link is rewritten in place, from the
    // complete temporary copy, so that every link sees the new text.
    bool write_in_place = false;
    uint64_t existing_device = 0;
    uint64_t existing_inode = 0;
    // Written straight into its final place: made durable on close.
    bool sync_on_close = false;
    // A replacing file is made durable (fsync) before it takes the name.
    bool durable = true;
};

// Opens an existing normal file for reading; `size` receives its length.
DosError file_open_read(std::string_view dos_name, FileHandle& handle, uint64_t& size);
// Reads up to `count` bytes; `got` receives how many were read.
DosError file_read(FileHandle& handle, uint8_t* buffer, uint32_t count, uint32_t& got);
// Starts writing a file: the bytes go to a temporary file in the same
// directory, which file_close puts in place of any old file. An old file the
// user may not write is refused with dos_access_denied, and so is one that
// nobody may write (read-only), also for the superuser. A full disc or quota
// is dos_disc_full.
DosError file_create(std::string_view dos_name, FileHandle& handle);
// The same at a host path taken as written (no drive letter, no
// case-insensitive match), for the command-line tools' output files: a
// regular file is replaced as above, the file a symbolic link names is
// replaced and the link stays, and a new name is created the same way. A
// character device, a FIFO and a standard stream (/dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N) are written directly, never replaced.
// Anything else (a directory, a block device, a socket) is refused with
// dos_access_denied. The replace is atomic but not flushed to disc: like a
// compiler's, the tools' outputs are made again from their sources, and a
// flush for each would cost a small run more than the work itself.
DosError file_create_output(const std::string& host_path, FileHandle& handle);
// Creates a file that does not exist yet and writes straight into it, for
// the user alone (mode 0600): a name that exists in any form (a file, a
// link, even one that names nothing) is refused with dos_file_exists, so no
// file is ever written over. file_close makes its bytes durable.
DosError file_create_new(std::string_view dos_name, FileHandle& handle);
// Writes `count` bytes; a full disc is a short write with dos_ok.
DosError file_write(FileHandle& handle, const uint8_t* buffer, uint32_t count, uint32_t& written);
// Closes the file; a created one replaces the old file (keeping its permission
// bits, and its owner and group where the user may give them) only now, when
// every byte is written. An old file with several links is overwritten in
// place instead; should that fail part way, the complete new text takes the
// name by the rename after all, and the failure is returned.
DosError file_close(FileHandle& handle);
// Gives a created file up: the temporary file is removed, the old file stays.
void file_discard(FileHandle& handle);
// For the command-line tools: a terminating signal (SIGTERM, SIGHUP,
// SIGINT and the like, not SIGKILL, which nothing can catch) while a
// replacement is being written removes its temporary file, then ends the
// process by the signal as before.
void file_remove_temporary_on_signals();
// Whether two host paths name the same file: the same words, or the same
// device and inode (through links too).
bool files_are_the_same(const std::string& first, const std::string& second);
// Deletes a normal file; one the user may not write, or that nobody may write,
// is refused with dos_access_denied (as DOS refuses a read-only file).
DosError file_delete(std::string_view dos_name);

// Test hook: the next call of the operation on a path that holds `name_part`
// (any path when empty) fails with the given errno value.
enum class FileOperation { find, open, read, create, write, close, remove };
constexpr size_t file_operation_count = static_cast<size_t>(FileOperation::remove) + 1;
void file_fail_next(FileOperation operation, int error_number, std::string_view name_part = "");
// Test hook: the `nth` read from now (1: the next one) on a path that holds
// `name_part` returns `missing` bytes fewer than asked, with dos_ok, as a
// file that shrank while it was read would.
void file_shorten_read(int nth, uint32_t missing, std::string_view name_part = "");
void file_clear_faults();
