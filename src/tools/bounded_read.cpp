// Bounded reads of a tool's input files.
#include "tools/bounded_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace unit_tool {

bool read_bounded(const std::string& path, size_t limit, const char* why, std::string& contents,
                  std::string& error) {
    contents.clear();
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read " + path + ": " + std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    char block[1 << 16];
    for (;;) {
        const size_t got = std::fread(block, 1, sizeof block, file);
        if (contents.size() + got > limit) {
            std::fclose(file);
            error = path + ": larger than " + std::to_string(limit) + " bytes (" + why + ")";
            return false;
        }
        contents.append(block, got);
        if (got < sizeof block) break;
    }
    const bool failed = std::ferror(file) != 0;
    const int reason = errno != 0 ? errno : EIO;
    std::fclose(file);
    if (failed) {
        error = "cannot read " + path + ": " + std::strerror(reason);
        return false;
    }
    return true;
}

}  // namespace unit_tool
