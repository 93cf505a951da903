// Tabs to blanks, as `expand` does: each tab becomes the blanks up to the
// next tab stop, the stops every `stop` columns from the start of the line
// (a CR or LF starts a new line). Other bytes stay as they are.
#pragma once

#include <string>
#include <string_view>

std::string expand_tabs(std::string_view text, int stop);
