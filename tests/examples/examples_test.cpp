// The example programs are files of the program's own kind. What they do
// is checked by `make check` in examples/ (make_check_test.sh), as a user
// checks it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string read_example(const std::string& name) {
    std::ifstream in(std::string(QUILLMOR_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The source files follow the conventions of the program's own files: CR LF
// line ends, upper-case names of at most eight characters and ".SRC".
TEST(Examples, AreProgramFilesOfTheirOwn) {
    for (const char* name : {"TIMER.SRC", "SEGMENT.SRC", "BITS.SRC", "STACK.SRC", "KEYPAD.SRC", "SERIAL.SRC"}) {
        const std::string text = read_example(name);
        for (size_t k = 0; k < text.size(); ++k) {
            if (text[k] == '\n') {
                ASSERT_TRUE(k > 0 && text[k - 1] == '\r') << name << " at " << k;
            }
        }
        const std::string base = std::string(name).substr(0, std::string(name).find('.'));
        EXPECT_LE(base.size(), 8u) << name;
    }
}

}  // namespace
