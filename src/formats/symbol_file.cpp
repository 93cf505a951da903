// Writing and reading the symbol file.
#include "formats/symbol_file.h"

#include <algorithm>
#include <string_view>

#include "base/hex.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The words of a line.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_blank(line[at])) ++at;
        const size_t start = at;
        while (at < line.size() && !is_blank(line[at])) ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

}  // namespace

std::string symbol_file_text(std::vector<SymbolEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SymbolEntry& a, const SymbolEntry& b) { return a.name < b.name; });
    std::string text;
    for (const SymbolEntry& entry : entries) {
        text += entry.name + ' ';
        for (int shift = 12; shift >= 0; shift -= 4) text += hex_digit(entry.value >> shift);
        text += '\n';
    }
    return text;
}

bool read_symbol_file(const std::string& text, std::vector<SymbolEntry>& entries,
                      SymbolFileError& error) {
    entries.clear();
    uint32_t number = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++number;
        const std::vector<std::string_view> words = words_of(line);
        if (words.empty()) continue;
        uint64_t value = 0;
        if (words.size() != 2 || !parse_prefixed_hex(words[1], 4, value) ||
            without_hex_prefix(words[1]).size() != words[1].size()) {
            error = {number, "expected NAME VALUE, VALUE in 1-4 hex digits, as in 'TICKS 0010'"};
            entries.clear();
            return false;
        }
        entries.push_back({std::string(words[0]), static_cast<uint16_t>(value)});
    }
    return true;
}
