#include "platform/recovery_place.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr char copy_suffix[] = ".RECOVERED";

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An environment variable's value when it is an absolute path, else "".
std::string absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return "";
    std::string path = value;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

struct Copy {
    std::string path;
    time_t modified;
};

}  // namespace

std::string recovery_place() {
    const std::string state = absolute_variable("XDG_STATE_HOME");
    if (!state.empty()) return state + "/quillmor";
    const std::string home = absolute_variable("HOME");
    if (!home.empty()) return (home == "/" ? "" : home) + "/.local/state/quillmor";
    return "";
}

DosError make_recovery_place(const std::string& place) {
    if (place.empty() || place[0] != '/') return dos_path_not_found;
    // Each component in turn, so that missing parents are made too.
    for (size_t slash = place.find('/', 1);; slash = place.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? place : place.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return errno == EACCES || errno == EPERM ? dos_access_denied
                   : errno == EROFS                  ? dos_write_protected
                   : errno == ENOSPC                 ? dos_disc_full
                                                     : dos_path_not_found;
        }
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    if (stat(place.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return dos_path_not_found;
    return dos_ok;
}

std::string recovery_time_stamp() {
    const time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

size_t prune_recovery_copies(const std::string& place, size_t keep) {
    DIR* directory = opendir(place.c_str());
    if (directory == nullptr) return 0;
    std::vector<Copy> copies;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (!ends_with(name, copy_suffix)) continue;
        const std::string path = place + "/" + name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        copies.push_back(Copy{path, info.st_mtime});
    }
    closedir(directory);
    if (copies.size() <= keep) return 0;
    // Newest first; names (which hold the time) settle copies of one second.
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.path > b.path;
    });
    size_t removed = 0;
    for (size_t k = keep; k < copies.size(); ++k) {
        if (unlink(copies[k].path.c_str()) == 0) ++removed;
    }
    return removed;
}
