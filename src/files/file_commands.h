// CREATE, RENAME, KILL and DIR: source files by name, in source_path.
#pragma once

#include <string>

void create_file();
void rename_current_file();
void kill_file();
void directory_listing();

// How DIR shows a name in the 15 columns before its size: as it is when it
// fits, else its first 14 characters and "~".
std::string directory_display_name(const std::string& name);
