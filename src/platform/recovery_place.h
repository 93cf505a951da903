// The recovery place: the directory that keeps copies of changed texts the
// run gave up (QUIT, LOAD or CREATE over them), and copies that could not be
// written beside their source. It is $XDG_STATE_HOME/quillmor, or
// $HOME/.local/state/quillmor when XDG_STATE_HOME is unset or not an
// absolute path; "" when neither variable gives a place.
#pragma once

#include <cstddef>
#include <string>

#include "platform/files.h"

// The place's host path, without a final "/" ("" when there is none).
std::string recovery_place();
// Makes the place and any missing parents, for the user alone (mode 0700
// for the directories it makes). Returns dos_ok when the place is a
// directory now; dos_path_not_found when there is no place.
DosError make_recovery_place(const std::string& place);
// The local time as YYYYMMDD-HHMMSS, for the names of copies: they sort by
// the time they were made.
std::string recovery_time_stamp();
// The most copies the place keeps.
constexpr size_t recovery_copies_kept = 50;
// Removes the oldest copies (regular files whose names end in ".RECOVERED")
// beyond the newest `keep`, by modification time; nothing else in the
// place is touched. Returns how many were removed.
size_t prune_recovery_copies(const std::string& place, size_t keep);
