// QUILLMOR.CFG: four text fields read as sequential-file text items.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits the file's bytes into at most `count` text items: an item ends at a
// comma or a line end, blanks before it are skipped, and an item written
// between double quotes may hold commas. A 0x1A byte ends the text.
std::vector<std::string> read_text_items(std::string_view text, size_t count);
// Opens QUILLMOR.CFG in the current directory and sets the shared record's
// printer_device, com_setting, source_path and listing_path from its fields;
// a missing file or a missing field leaves the record's default.
void read_configuration();
