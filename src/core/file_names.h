// The names of the current file and of what is made from it.
#pragma once

#include <string>

// The typed name with ".SRC" appended unless it already ends in ".SRC".
std::string normalise_source_name(const std::string& typed_name);
// Whether a name holds "?" or "*". They are DIR's pattern characters, and no
// file is named with them here: every command that takes a name answers such
// a name as one of a missing file, so that the name is never matched as a
// pattern by one step and used as written by the next.
bool is_pattern_name(const std::string& name);
// A source name without its last four characters (".SRC"); empty for a name
// of three characters or fewer.
std::string name_stem(const std::string& source_name);
// The listing's name: the stem and ".ASM".
std::string listing_name_of(const std::string& source_name);
// The listing name of current_file_name; empty when no file is named.
std::string listing_file_name();
