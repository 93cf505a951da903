// Running the independent tools (sdas6808, sdld6808, srec_cat, shc08) and
// quillmor-unit from the tests: temporary folders, files, commands.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace unit_test {

// A tool found by the build, or a failure naming it: the test command
// installs every tool, so a missing one is a fault, not a reason to skip.
std::string tool_path(const char* configured, const char* name);
// A fresh, empty folder for one test, removed with what it holds when the
// test program ends.
std::string make_temp_folder(const std::string& stem);
void write_file(const std::string& path, const std::string& contents);
std::string read_file(const std::string& path);
// Runs a shell command line; returns its exit status.
int run_command(const std::string& command_line);
// Single quotes for the shell.
std::string quoted(const std::string& text);

}  // namespace unit_test
