// What `quillmor --check` says of a directory the program reads and writes:
// whether it exists and this user may read and write it.
#pragma once

#include <string>

struct PlaceCheck {
    bool usable;
    std::string found;   // "readable and writable by you"
    std::string advice;  // "" when usable
};

// A drive's directory must exist and take new files; the recovery place may
// also not exist yet, when the first copy can make it.
PlaceCheck directory_check(const std::string& host_path);
PlaceCheck recovery_place_check(const std::string& host_path);
