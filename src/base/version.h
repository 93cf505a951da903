// The version every command of the system shows: the full-screen program in
// its title line and INFO, the tools in their --version line.
#pragma once

constexpr const char* quillmor_version = "XV1.3";
