#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/ascii.h"

namespace {

struct PendingFault {
    bool armed = false;
    int error_number = 0;
    std::string name_part;  // only paths holding this text fail; empty: any
};

struct PendingShortRead {
    int reads_to_go = 0;  // 0: none armed
    uint32_t missing = 0;
    std::string name_part;
};

// The faults a test armed, taken by the file calls of whatever layer it
// drives (the program runs whole under the test, so they cannot be passed
// down to each call).
struct ArmedFaults {
    PendingFault pending_faults[file_operation_count];
    PendingShortRead pending_short_read;
};
ArmedFaults armed_faults;

// The count a read asks the host for, shortened when a test armed it.
uint32_t count_to_read(const std::string& path, uint32_t count) {
    PendingShortRead& armed = armed_faults.pending_short_read;
    if (armed.reads_to_go == 0) return count;
    if (!armed.name_part.empty() && path.find(armed.name_part) == std::string::npos) return count;
    if (--armed.reads_to_go > 0) return count;
    return count > armed.missing ? count - armed.missing : 0;
}

// Takes a test fault armed for this operation on this path; returns its errno or 0.
int take_fault(FileOperation operation, const std::string& path) {
    PendingFault& fault = armed_faults.pending_faults[static_cast<int>(operation)];
    if (!fault.armed) return 0;
    if (!fault.name_part.empty() && path.find(fault.name_part) == std::string::npos) return 0;
    fault.armed = false;
    return fault.error_number;
}

DosError dos_error_of(int error_number) {
    switch (error_number) {
        case ENOENT:
            return dos_file_not_found;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return dos_path_not_found;
        case EACCES:
        case EPERM:
        case EISDIR:
            return dos_access_denied;
        case EROFS:
            return dos_write_protected;
        case ENOSPC:
        case EDQUOT:
            return dos_disc_full;
        case EBADF:
            return dos_invalid_handle;
        case EEXIST:
            return dos_file_exists;
        default:
            return dos_general_failure;
    }
}

// Whether the user may change the existing file at `path`: the host's check
// with the effective ids; and a file that nobody may write is read-only for
// everyone, the superuser too, whom the host's check lets write anything.
DosError check_writable(const std::string& path, const struct stat& info) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return dos_error_of(errno);
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return dos_access_denied;
    return dos_ok;
}

// Gives the new file the old one's owner and group. Only the superuser may
// give a file away, so where that is refused the group alone is kept (allowed
// when the user is in it); a refusal of both leaves the user's own.
int keep_owner(int descriptor, const FileHandle& handle) {
    const uid_t owner = static_cast<uid_t>(handle.existing_owner);
    const gid_t group = static_cast<gid_t>(handle.existing_group);
    if (fchown(descriptor, owner, group) == 0) return 0;
    if (errno == EPERM || errno == EINVAL) {
        if (fchown(descriptor, static_cast<uid_t>(-1), group) == 0) return 0;
    }
    return errno == EPERM || errno == EINVAL ? 0 : errno;
}

bool write_all_at(int descriptor, const uint8_t* bytes, size_t count, off_t offset) {
    while (count > 0) {
        const ssize_t n = pwrite(descriptor, bytes, count, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes += n;
        count -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

// Overwrites the old file, the same inode as at the create, with the complete
// temporary copy. Returns 0, an errno value, or -1 when the file is no longer
// that inode (it is then replaced by the rename as usual). `started` tells
// whether the old file's bytes were touched.
int copy_in_place(const FileHandle& handle, bool& started) {
    started = false;
    const int target = open(handle.final_path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (target < 0) return errno;
    struct stat info;
    if (fstat(target, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<uint64_t>(info.st_dev) != handle.existing_device ||
        static_cast<uint64_t>(info.st_ino) != handle.existing_inode) {
        close(target);
        return -1;
    }
    struct stat copy;
    if (fstat(handle.descriptor, &copy) != 0) {
        const int error_number = errno;
        close(target);
        return error_number;
    }
    // Room first, so that a full disc is found before the old bytes change.
    if (copy.st_size > 0 && fallocate(target, 0, 0, copy.st_size) != 0 && errno != EOPNOTSUPP) {
        const int error_number = errno;
        close(target);
        return error_number;
    }
    started = true;
    int error_number = 0;
    uint8_t buffer[65536];
    for (off_t offset = 0; error_number == 0 && offset < copy.st_size;) {
        const ssize_t n = pread(handle.descriptor, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_number = n < 0 ? errno : EIO;
        } else if (!write_all_at(target, buffer, static_cast<size_t>(n), offset)) {
            error_number = errno;
        } else {
            offset += n;
        }
    }
    if (error_number == 0 && ftruncate(target, copy.st_size) != 0) error_number = errno;
    if (error_number == 0 && handle.durable && fsync(target) != 0) error_number = errno;
    if (close(target) != 0 && error_number == 0) error_number = errno;
    return error_number;
}

// Puts the complete copy at the final name: 0 or an errno value. A copy
// that is not flushed and replaces a file swaps places with it
// (RENAME_EXCHANGE; `exchanged`: temp_path now names the old file, to be
// removed): a rename over an existing file makes ext4 write the new one out
// there and then (auto_da_alloc), the very flush such a file goes without,
// and the exchange does not. Either way the name always holds the old file
// or the new one. Where the exchange is not supported, the plain rename.
int put_in_place(const FileHandle& handle, bool& exchanged) {
    exchanged = !handle.durable && handle.replaces_existing &&
                renameat2(AT_FDCWD, handle.temp_path.c_str(), AT_FDCWD, handle.final_path.c_str(),
                          RENAME_EXCHANGE) == 0;
    if (exchanged) return 0;
    return rename(handle.temp_path.c_str(), handle.final_path.c_str()) == 0 ? 0 : errno;
}

bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The entry of `directory` equal to `name` without regard to case, or "".
std::string case_insensitive_entry(const std::string& directory, const std::string& name) {
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return "";
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// DOS wildcard match: * any run, ? one character, letters without case.
bool wildcard_match(const char* pattern, const char* name) {
    while (*pattern != '\0') {
        if (*pattern == '*') {
            ++pattern;
            for (const char* rest = name;; ++rest) {
                if (wildcard_match(pattern, rest)) return true;
                if (*rest == '\0') return false;
            }
        }
        if (*name == '\0') return false;
        if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) !=
                                   std::tolower(static_cast<unsigned char>(*name))) {
            return false;
        }
        ++pattern;
        ++name;
    }
    return *name == '\0';
}

void split_path(const std::string& path, std::string& directory, std::string& base) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        directory = "";
        base = path;
    } else {
        directory = path.substr(0, slash + 1);
        base = path.substr(slash + 1);
    }
}

// A process that writes past RLIMIT_FSIZE must see a short write, not die.
void ignore_file_size_signal() {
    static bool done = false;
    if (!done) {
        signal(SIGXFSZ, SIG_IGN);
        done = true;
    }
}

}  // namespace

std::string host_path_of(std::string_view dos_name) {
    std::string name(dos_name);
    std::string path;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        const char drive = ascii_upper(name[0]);
        std::string variable = std::string("QUILLMOR_DRIVE_") + drive;
        const char* root = std::getenv(variable.c_str());
        std::string base = root != nullptr && *root != '\0' ? root : ".";
        std::string rest = name.substr(2);
        std::replace(rest.begin(), rest.end(), '\\', '/');
        size_t skip = rest.find_first_not_of('/');
        rest = skip == std::string::npos ? "" : rest.substr(skip);
        if (base.back() != '/') base += '/';
        path = base + rest;
    } else {
        path = name;
        std::replace(path.begin(), path.end(), '\\', '/');
    }

    // Resolve each component: exact when present, else a case-insensitive match.
    std::string resolved = path.size() > 0 && path[0] == '/' ? "/" : "";
    size_t start = resolved.size();
    bool searching = true;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string component =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!component.empty()) {
            if (searching && component != "." && component != ".." &&
                !exists(resolved + component)) {
                std::string found = case_insensitive_entry(resolved, component);
                if (found.empty()) {
                    searching = false;
                } else {
                    component = found;
                }
            }
            resolved += component;
            if (slash != std::string::npos) resolved += '/';
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return resolved;
}

DosError file_find_first(std::string_view pattern, FindData& found) {
    found = FindData{};
    const std::string path = host_path_of(pattern);
    if (int fault = take_fault(FileOperation::find, path)) {
        return fault == ENOENT ? dos_no_more_files : dos_error_of(fault);
    }
    std::string directory, base;
    split_path(path, directory, base);
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) {
        return errno == ENOENT || errno == ENOTDIR ? dos_path_not_found : dos_error_of(errno);
    }
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;  // hidden entries are not normal files
        if (!wildcard_match(base.c_str(), entry->d_name)) continue;
        struct stat info;
        std::string full = directory + entry->d_name;
        if (stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        uint64_t size = static_cast<uint64_t>(info.st_size);
        found.matches.emplace_back(entry->d_name,
                                   size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size));
    }
    closedir(dir);
    std::sort(found.matches.begin(), found.matches.end());
    return file_find_next(found);
}

DosError file_find_next(FindData& found) {
    if (found.next >= found.matches.size()) return dos_no_more_files;
    found.name = found.matches[found.next].first;
    found.size = found.matches[found.next].second;
    ++found.next;
    return dos_ok;
}

DosError file_open_read(std::string_view dos_name, FileHandle& handle, uint64_t& size) {
    handle = FileHandle{};
    std::string path = host_path_of(dos_name);
    if (int fault = take_fault(FileOperation::open, path)) return dos_error_of(fault);
    // Non-blocking, so that a name that turned into a FIFO cannot hang the open.
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return dos_error_of(errno);
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return dos_access_denied;
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    handle.descriptor = descriptor;
    handle.final_path = path;
    size = static_cast<uint64_t>(info.st_size);
    return dos_ok;
}

DosError file_read(FileHandle& handle, uint8_t* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    if (int fault = take_fault(FileOperation::read, handle.final_path)) return dos_error_of(fault);
    if (handle.descriptor < 0) return dos_invalid_handle;
    count = count_to_read(handle.final_path, count);
    while (got < count) {
        ssize_t n = read(handle.descriptor, buffer + got, count - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return dos_error_of(errno);
        }
        if (n == 0) break;
        got += static_cast<uint32_t>(n);
    }
    return dos_ok;
}

namespace {

// The temporary file being written, for the handler of the terminating
// signals that the tools arm (file_remove_temporary_on_signals): set once
// the file exists, emptied once it is renamed or removed.
// At namespace scope because the signal handler reads it.
struct SignalTemporary {
    char path[PATH_MAX + 1];
    volatile sig_atomic_t set = 0;
};
SignalTemporary signal_temporary;

void note_temporary(const std::string& path) {
    signal_temporary.set = 0;
    if (path.size() >= sizeof signal_temporary.path) return;
    std::memcpy(signal_temporary.path, path.c_str(), path.size() + 1);
    signal_temporary.set = 1;
}

void forget_temporary() {
    signal_temporary.set = 0;
}

void remove_temporary_and_end(int signal_number) {
    if (signal_temporary.set != 0) unlink(signal_temporary.path);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// How many links a dangling link's chain may hold before it counts as a
// loop (the kernel's own limit).
constexpr int link_levels = 40;

// The file that the link at `path` names, followed through a chain of links
// that ends in a name that does not exist yet: that name, made absolute
// from the link's directory. False for a loop.
bool dangling_link_target(std::string& path) {
    for (int level = 0; level < link_levels; ++level) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) return true;  // the end of the chain
        if (!S_ISLNK(info.st_mode)) return true;
        char target[PATH_MAX + 1];
        const ssize_t length = readlink(path.c_str(), target, PATH_MAX);
        if (length < 0) return false;
        target[length] = '\0';
        if (target[0] == '/') {
            path = target;
        } else {
            const size_t slash = path.rfind('/');
            path =
                (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
    }
    errno = ELOOP;
    return false;
}

// Starts the replacement of the file at the host path `path` (or of the
// file a link there names) by a temporary file beside it, made with mkstemp:
// a unique name, created exclusively, so no planted file or link is used.
// A link that names a file not there yet (a dangling link) gets that file
// created, as a shell's redirection does, and stays a link.
DosError create_replacing(std::string path, FileHandle& handle) {
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Replace the file the link names, and keep the link.
        char target[PATH_MAX];
        if (realpath(path.c_str(), target) != nullptr) {
            path = target;
        } else if (errno == ELOOP || !dangling_link_target(path)) {
            return dos_error_of(ELOOP);
        }
    }
    if (stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return dos_access_denied;
        if (DosError refused = check_writable(path, info)) return refused;
        handle.replaces_existing = true;
        handle.existing_mode = info.st_mode & 07777;
        handle.existing_owner = static_cast<uint32_t>(info.st_uid);
        handle.existing_group = static_cast<uint32_t>(info.st_gid);
        handle.write_in_place = info.st_nlink > 1;
        handle.existing_device = static_cast<uint64_t>(info.st_dev);
        handle.existing_inode = static_cast<uint64_t>(info.st_ino);
    }
    std::string directory, base;
    split_path(path, directory, base);
    if (base.empty()) return dos_access_denied;
    std::string temp = directory + ".~" + base + ".XXXXXX";
    std::vector<char> temp_name(temp.begin(), temp.end());
    temp_name.push_back('\0');
    int descriptor = mkstemp(temp_name.data());
    if (descriptor < 0) return dos_error_of(errno);
    fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    handle.descriptor = descriptor;
    handle.final_path = path;
    handle.temp_path = temp_name.data();
    note_temporary(handle.temp_path);
    return dos_ok;
}

// Collapses repeated slashes and "./" components, so that "//dev/stdout"
// and "/dev/./stdout" are known as the stream they name.
std::string without_redundant_parts(const std::string& path) {
    std::string result;
    for (size_t k = 0; k < path.size(); ++k) {
        if (path[k] == '/' && !result.empty() && result.back() == '/') continue;
        if (path[k] == '.' && !result.empty() && result.back() == '/' &&
            (k + 1 == path.size() || path[k + 1] == '/')) {
            ++k;  // skips "./"
            continue;
        }
        result.push_back(path[k]);
    }
    return result;
}

// The descriptor a standard stream's name stands for (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N), or -1 for any other name.
int standard_stream_descriptor(const std::string& written) {
    const std::string path = without_redundant_parts(written);
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.compare(0, prefix.size(), prefix) != 0 || path.size() == prefix.size()) continue;
        const std::string digits = path.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) {
            return -1;
        }
        return std::atoi(digits.c_str());
    }
    return -1;
}

}  // namespace

DosError file_create(std::string_view dos_name, FileHandle& handle) {
    handle = FileHandle{};
    ignore_file_size_signal();
    const std::string path = host_path_of(dos_name);
    if (int fault = take_fault(FileOperation::create, path)) return dos_error_of(fault);
    return create_replacing(path, handle);
}

DosError file_create_output(const std::string& host_path, FileHandle& handle) {
    handle = FileHandle{};
    ignore_file_size_signal();
    if (int fault = take_fault(FileOperation::create, host_path)) return dos_error_of(fault);
    handle.final_path = host_path;
    // A standard stream is written where it stands, after what it holds.
    const int stream = standard_stream_descriptor(host_path);
    if (stream >= 0) {
        handle.descriptor = fcntl(stream, F_DUPFD_CLOEXEC, 0);
        return handle.descriptor >= 0 ? dos_ok : dos_error_of(errno);
    }
    struct stat info;
    const bool missing = stat(host_path.c_str(), &info) != 0;
    if (missing && errno != ENOENT) return dos_error_of(errno);
    if (missing || S_ISREG(info.st_mode)) {
        const DosError created = create_replacing(host_path, handle);
        handle.durable = false;  // made again from its source: replaced, not flushed
        return created;
    }
    if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) return dos_access_denied;
    // A device or FIFO takes the bytes itself; a rename would put a file in its place.
    handle.descriptor = open(host_path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return handle.descriptor >= 0 ? dos_ok : dos_error_of(errno);
}

DosError file_create_new(std::string_view dos_name, FileHandle& handle) {
    handle = FileHandle{};
    ignore_file_size_signal();
    const std::string path = host_path_of(dos_name);
    if (int fault = take_fault(FileOperation::create, path)) return dos_error_of(fault);
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) return dos_error_of(errno);
    handle.descriptor = descriptor;
    handle.final_path = path;
    handle.sync_on_close = true;
    return dos_ok;
}

DosError file_write(FileHandle& handle, const uint8_t* buffer, uint32_t count, uint32_t& written) {
    written = 0;
    if (int fault = take_fault(FileOperation::write, handle.final_path)) {
        return fault == ENOSPC || fault == EDQUOT || fault == EFBIG ? dos_ok : dos_error_of(fault);
    }
    if (handle.descriptor < 0) return dos_invalid_handle;
    while (written < count) {
        ssize_t n = write(handle.descriptor, buffer + written, count - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Disc or quota full: a short write.
            if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return dos_ok;
            return dos_error_of(errno);
        }
        if (n == 0) break;
        written += static_cast<uint32_t>(n);
    }
    return dos_ok;
}

DosError file_close(FileHandle& handle) {
    if (handle.descriptor < 0) return dos_invalid_handle;
    int fault = take_fault(FileOperation::close, handle.final_path);
    if (handle.temp_path.empty()) {
        int error_number = fault;
        if (error_number == 0 && handle.sync_on_close && fsync(handle.descriptor) != 0) {
            error_number = errno;
        }
        if (close(handle.descriptor) != 0 && error_number == 0 && handle.sync_on_close) {
            error_number = errno;
        }
        handle.descriptor = -1;
        return error_number != 0 ? dos_error_of(error_number) : dos_ok;
    }
    mode_t mode = handle.existing_mode;
    if (!handle.replaces_existing) {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    int error_number = fault;
    // The owner first: a change of owner clears the set-id bits fchmod sets.
    if (error_number == 0 && handle.replaces_existing) {
        error_number = keep_owner(handle.descriptor, handle);
    }
    if (error_number == 0 && fchmod(handle.descriptor, mode) != 0) error_number = errno;
    if (error_number == 0 && handle.durable && fsync(handle.descriptor) != 0) error_number = errno;
    bool rename_copy = error_number == 0;
    bool copy_is_the_only_text = false;
    if (error_number == 0 && handle.write_in_place) {
        // The new text is whole on disc in the copy; now the old inode takes it.
        bool started = false;
        const int copy_error = copy_in_place(handle, started);
        if (copy_error == 0) {
            rename_copy = false;
        } else if (copy_error > 0) {
            // Refused before the old bytes changed: the old file stays. Failed
            // part way: the old text is spoilt, so the complete copy takes the
            // name after all (the other links keep what was written), and the
            // failure is still reported.
            error_number = copy_error;
            rename_copy = started;
            copy_is_the_only_text = started;
        }
        // -1: the name no longer holds the old inode; the rename as usual.
    }
    if (close(handle.descriptor) != 0 && error_number == 0 && rename_copy) {
        error_number = errno;
        rename_copy = false;
    }
    handle.descriptor = -1;
    if (rename_copy) {
        bool exchanged = false;
        const int placed = put_in_place(handle, exchanged);
        if (placed != 0) {
            if (error_number == 0) error_number = placed;
        } else if (exchanged) {
            copy_is_the_only_text = false;  // the name holds the copy; the old file goes
        } else {
            handle.temp_path.clear();
        }
    }
    // The copy is removed, unless it is the only whole text left.
    if (!handle.temp_path.empty() && !copy_is_the_only_text) unlink(handle.temp_path.c_str());
    handle.temp_path.clear();
    forget_temporary();
    return error_number != 0 ? dos_error_of(error_number) : dos_ok;
}

void file_discard(FileHandle& handle) {
    if (handle.descriptor >= 0) close(handle.descriptor);
    handle.descriptor = -1;
    if (!handle.temp_path.empty()) unlink(handle.temp_path.c_str());
    handle.temp_path.clear();
    forget_temporary();
}

void file_remove_temporary_on_signals() {
    constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1,
                                      SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
    struct sigaction action {};
    action.sa_handler = remove_temporary_and_end;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int number : ending_signals) {
        struct sigaction found {};
        sigaction(number, nullptr, &found);
        // A signal ignored at the start (nohup) stays ignored.
        if (found.sa_handler != SIG_IGN) sigaction(number, &action, nullptr);
    }
}

bool files_are_the_same(const std::string& first, const std::string& second) {
    if (first == second) return true;
    struct stat one;
    struct stat other;
    return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

DosError file_delete(std::string_view dos_name) {
    std::string path = host_path_of(dos_name);
    if (int fault = take_fault(FileOperation::remove, path)) return dos_error_of(fault);
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return dos_error_of(errno);
    if (S_ISDIR(info.st_mode)) return dos_access_denied;
    // The file as the user sees it (through a link, the file it names) must
    // be writable: a read-only file is not deleted.
    struct stat target;
    if (stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
        if (DosError refused = check_writable(path, target)) return refused;
    }
    if (unlink(path.c_str()) != 0) return dos_error_of(errno);
    return dos_ok;
}

void file_fail_next(FileOperation operation, int error_number, std::string_view name_part) {
    armed_faults.pending_faults[static_cast<int>(operation)] =
        PendingFault{true, error_number, std::string(name_part)};
}

void file_shorten_read(int nth, uint32_t missing, std::string_view name_part) {
    armed_faults.pending_short_read = PendingShortRead{nth, missing, std::string(name_part)};
}

void file_clear_faults() {
    for (PendingFault& fault : armed_faults.pending_faults) fault = PendingFault{};
    armed_faults.pending_short_read = PendingShortRead{};
}
