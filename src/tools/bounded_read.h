// Reading a whole input file of a tool with a bound on its size, so that a
// device that never ends (/dev/zero) or a huge file is refused with a
// message instead of filling the memory, and a read error (a folder, a
// device that fails) is named as such.
#pragma once

#include <cstddef>
#include <string>

namespace unit_tool {

// Reads `path` into `contents`. On failure `error` is the message:
// "cannot read PATH: REASON" or "PATH: larger than LIMIT bytes (WHY)".
bool read_bounded(const std::string& path, size_t limit, const char* why, std::string& contents,
                  std::string& error);

}  // namespace unit_tool
