#include "platform/place_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool is_directory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

PlaceCheck directory_check(const std::string& host_path) {
    const std::string path = host_path.empty() ? "." : host_path;
    if (!is_directory(path)) {
        return PlaceCheck{false, std::string("no such directory: ") + std::strerror(errno),
                          "make it, or set the drive's QUILLMOR_DRIVE_X to another"};
    }
    const bool readable = access(path.c_str(), R_OK | X_OK) == 0;
    const bool writable = access(path.c_str(), W_OK | X_OK) == 0;
    if (readable && writable) return PlaceCheck{true, "readable and writable by you", ""};
    return PlaceCheck{false,
                      std::string(readable ? "readable but not writable" : "not readable") +
                          " by you (SAVE fails there; a recovery copy goes to the recovery place)",
                      "use a directory of yours (QUILLMOR_DRIVE_X, or PATH in the program)"};
}

PlaceCheck recovery_place_check(const std::string& host_path) {
    if (host_path.empty()) {
        return PlaceCheck{false, "none: neither XDG_STATE_HOME nor HOME is an absolute path",
                          "set HOME or XDG_STATE_HOME; until then copies go beside the source"};
    }
    if (is_directory(host_path)) {
        if (access(host_path.c_str(), W_OK | X_OK) == 0) {
            return PlaceCheck{true, "writable by you", ""};
        }
        return PlaceCheck{false, "not writable by you",
                          "set XDG_STATE_HOME to a directory of yours"};
    }
    // Not made yet: the first copy makes it, when some parent lets it.
    std::string parent = host_path;
    while (!parent.empty() && !is_directory(parent)) {
        const size_t slash = parent.rfind('/');
        parent = slash == 0 || slash == std::string::npos ? "/" : parent.substr(0, slash);
        if (parent == "/") break;
    }
    if (access(parent.c_str(), W_OK | X_OK) == 0) {
        return PlaceCheck{true, "not made yet; the first copy makes it", ""};
    }
    return PlaceCheck{false, "cannot be made (" + parent + " is not writable by you)",
                      "set XDG_STATE_HOME to a directory of yours"};
}
