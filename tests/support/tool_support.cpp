// Temporary folders, files and commands for the tests that use tools.
#include "tool_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace unit_test {

std::string tool_path(const char* configured, const char* name) {
    const std::string path = configured;
    if (path.empty() || path.find("NOTFOUND") != std::string::npos || access(path.c_str(), X_OK)) {
        ADD_FAILURE() << name << " is not installed (scripts/test.sh installs it)";
        return "";
    }
    return path;
}

std::string make_temp_folder(const std::string& stem) {
    std::string pattern = testing::TempDir() + stem + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make " << pattern;
    return pattern;
}

void write_file(const std::string& path, const std::string& contents) {
    std::ofstream file(path, std::ios::binary);
    file << contents;
    if (!file) ADD_FAILURE() << "cannot write " << path;
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
}

int run_command(const std::string& command_line) {
    const int status = std::system(command_line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace unit_test
