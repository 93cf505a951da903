// Temporary folders, files and commands for the tests that use tools.
#include "tool_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace unit_test {

std::string tool_path(const char* configured, const char* name) {
    const std::string path = configured;
    if (path.empty() || path.find("NOTFOUND") != std::string::npos || access(path.c_str(), X_OK)) {
        ADD_FAILURE() << name << " is not installed (scripts/test.sh installs it)";
        return "";
    }
    return path;
}

namespace {

// The folders this test program made, removed when it ends, so that runs of
// the suite leave nothing in the temporary directory. QUILLMOR_KEEP_TEST_FOLDERS
// keeps them for a look after a failure.
std::vector<std::string>& folders_made() {
    static std::vector<std::string> folders;
    return folders;
}

void remove_folders_made() {
    if (std::getenv("QUILLMOR_KEEP_TEST_FOLDERS") != nullptr) return;
    for (const std::string& folder : folders_made()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

}  // namespace

std::string make_temp_folder(const std::string& stem) {
    std::string pattern = testing::TempDir() + stem + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make " << pattern;
        return pattern;
    }
    if (folders_made().empty()) std::atexit(remove_folders_made);
    folders_made().push_back(pattern);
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
