#include "tools/expand_tabs.h"

std::string expand_tabs(std::string_view text, int stop) {
    std::string expanded;
    expanded.reserve(text.size());
    size_t column = 0;  // of the next byte on its line, from 0
    const auto width = static_cast<size_t>(stop);
    for (const char byte : text) {
        if (byte == '\t') {
            const size_t blanks = width - column % width;
            expanded.append(blanks, ' ');
            column += blanks;
            continue;
        }
        expanded += byte;
        column = byte == '\n' || byte == '\r' ? 0 : column + 1;
    }
    return expanded;
}
