// The analysis file, a line at a time.
#include "disasm/analysis.h"

#include <cstdio>

#include "base/hex.h"
#include "disasm/address_text.h"
#include "disasm/memory_image.h"
#include "formats/symbol_file.h"

namespace {

struct Keyword {
    const char* word;
    RangeKind kind;
    bool range;  // takes FIRST LAST (code: LAST may be left out)
};

constexpr Keyword keywords[] = {
    {"code", RangeKind::code, true},
    {"data", RangeKind::data, true},
    {"text", RangeKind::text, true},
    {"words", RangeKind::words, true},
};

std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool read_address(std::string_view word, uint16_t& address) {
    uint64_t value = 0;
    if (!parse_prefixed_hex(word, 4, value)) return false;
    address = static_cast<uint16_t>(value);
    return true;
}

std::string place_text(const AnalysisPlace& place, uint16_t file) {
    if (place.file != file) return "file " + std::to_string(place.file + 1) + " line " +
                                   std::to_string(place.line);
    return "line " + std::to_string(place.line);
}

// The error of one line, or "" when it reads.
std::string read_range(const Keyword& keyword, const std::vector<std::string_view>& words,
                       AnalysisPlace place, Analysis& analysis) {
    const bool code = keyword.kind == RangeKind::code;
    if (words.size() < (code ? 2u : 3u) || words.size() > 3) {
        return std::string(keyword.word) + (code ? " takes ADDR [LAST]" : " takes FIRST LAST");
    }
    AnalysisRange range{keyword.kind, 0, 0, words.size() == 3, place};
    if (!read_address(words[1], range.first) ||
        (words.size() == 3 && !read_address(words[2], range.last))) {
        return "not a hexadecimal address: " +
               std::string(read_address(words[1], range.first) ? words[2] : words[1]);
    }
    if (words.size() == 2) range.last = range.first;
    if (range.last < range.first) return "the range ends before it starts";
    if (range.last >= chip_address_count) return "the range passes 7FF";
    for (const AnalysisRange& other : analysis.ranges) {
        // Code may be entered inside a code range; everything else is one
        // reading of its bytes.
        const bool both_code = code && other.kind == RangeKind::code;
        if (both_code && !(range.whole && other.whole)) continue;
        if (range.first <= other.last && other.first <= range.last) {
            return "the range " + hex3(range.first) + "-" + hex3(range.last) +
                   " overlaps the range " + hex3(other.first) + "-" + hex3(other.last) + " of " +
                   place_text(other.place, place.file);
        }
    }
    analysis.ranges.push_back(range);
    return "";
}

std::string read_name(const std::vector<std::string_view>& words, AnalysisPlace place,
                      Analysis& analysis) {
    const std::string name(words[0]);
    if (!is_assembler_name(name)) {
        return "'" + name +
               "' is neither a keyword (code, data, text, words, comment) nor a name the "
               "assembler takes (1 to 7 upper-case letters, digits or '.', not starting "
               "with a digit)";
    }
    if (words.size() != 2) return "a name takes one address: " + name + " ADDR";
    uint16_t address = 0;
    if (!read_address(words[1], address)) {
        return "not a hexadecimal address: " + std::string(words[1]);
    }
    for (const AnalysisName& other : analysis.names) {
        if (other.name != name) continue;
        if (other.address == address) return "";
        return name + " names " + hex3(other.address) + " on " +
               place_text(other.place, place.file) + " already";
    }
    analysis.names.push_back({name, address, place});
    return "";
}

std::string read_comment(std::string_view line, const std::vector<std::string_view>& words,
                         AnalysisPlace place, Analysis& analysis) {
    uint16_t address = 0;
    if (words.size() < 3) return "comment takes ADDR TEXT";
    if (!read_address(words[1], address)) {
        return "not a hexadecimal address: " + std::string(words[1]);
    }
    if (address >= chip_address_count) return "the address passes 7FF";
    const auto start = static_cast<size_t>(words[2].data() - line.data());
    std::string text(line.substr(start));
    for (char& c : text) {
        if (static_cast<uint8_t>(c) < 0x20 || static_cast<uint8_t>(c) > 0x7E) c = ' ';
    }
    analysis.comments.push_back({address, text, place});
    return "";
}

}  // namespace

bool is_assembler_name(std::string_view name) {
    if (name.empty() || name.size() > 7) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || c == '.'; };
    if (!letter(name[0])) return false;
    for (const char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

namespace {

// The lines (1 on) of the text that hold words, in order: a symbol file's
// entries stand on them.
std::vector<uint32_t> lines_with_words(std::string_view text) {
    std::vector<uint32_t> lines;
    uint32_t number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        if (!words_of(text.substr(start, end - start)).empty()) lines.push_back(number);
        start = end + 1;
    }
    return lines;
}

// A file the symbol file's reader takes whole: each entry a name.
bool read_as_symbol_file(std::string_view text, uint16_t file, Analysis& analysis,
                         AnalysisError& error) {
    std::vector<SymbolEntry> entries;
    SymbolFileError not_one;
    if (!read_symbol_file(std::string(text), entries, not_one) || entries.empty()) return false;
    // "code 0100" reads as NAME VALUE too, but is the analysis's own.
    for (const SymbolEntry& entry : entries) {
        if (entry.name == "comment") return false;
        for (const Keyword& k : keywords) {
            if (entry.name == k.word) return false;
        }
    }
    const std::vector<uint32_t> lines = lines_with_words(text);
    char value[8];
    for (size_t i = 0; i < entries.size() && i < lines.size(); ++i) {
        std::snprintf(value, sizeof value, "%04X", entries[i].value);
        const AnalysisPlace place{file, lines[i]};
        const std::string fault = read_name({entries[i].name, value}, place, analysis);
        if (!fault.empty()) {
            error = {true, place, fault};
            return true;
        }
    }
    error = {false, {file, 0}, ""};
    return true;
}

}  // namespace

AnalysisError read_analysis(std::string_view text, uint16_t file, Analysis& analysis) {
    AnalysisError symbol_file_error;
    if (read_as_symbol_file(text, file, analysis, symbol_file_error)) return symbol_file_error;
    uint32_t number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> words = words_of(line);
        if (words.empty() || words[0][0] == '*') continue;
        const AnalysisPlace place{file, number};
        std::string error;
        const Keyword* keyword = nullptr;
        for (const Keyword& k : keywords) {
            if (words[0] == k.word) keyword = &k;
        }
        if (keyword != nullptr) {
            error = read_range(*keyword, words, place, analysis);
        } else if (words[0] == "comment") {
            error = read_comment(line, words, place, analysis);
        } else {
            error = read_name(words, place, analysis);
        }
        if (!error.empty()) return {true, place, error};
    }
    return {false, {file, 0}, ""};
}
