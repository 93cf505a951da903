// The names of quillmor-unit's options: symbols, the rule for a word, the
// name of an address.
#include "firmware_test/run_names.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/hex.h"
#include "chip/memory_map.h"

namespace sim {

namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = ascii_upper(c);
    return result;
}

std::string hex_text(uint32_t value, size_t digits) {
    std::string text;
    for (size_t k = digits; k-- > 0;) text += hex_digit(value >> (4 * k));
    return text;
}

void warn_once(RunNames& names, const std::string& word, const std::string& warning) {
    if (std::find(names.warned.begin(), names.warned.end(), word) != names.warned.end()) return;
    names.warned.push_back(word);
    names.warnings.push_back(warning);
}

bool is_hex_number(std::string_view word) {
    uint64_t value = 0;
    return parse_prefixed_hex(word, 4, value) && without_hex_prefix(word).size() == word.size();
}

// A word without an offset: a number with a prefix, @NAME, a reserved
// register (addresses only), a symbol, or a plain hex number.
bool read_plain(RunNames& names, std::string_view word, WordUse use, uint32_t& value,
                std::string& error) {
    const std::string shown(word);
    if (word.empty()) {
        error = "an empty name or number";
        return false;
    }
    if (word[0] == '$' ||
        (word.size() >= 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))) {
        uint64_t number = 0;
        if (!parse_prefixed_hex(word, 16, number) || number > UINT32_MAX) {
            error = shown + " is not a hex number";
            return false;
        }
        value = static_cast<uint32_t>(number);
        return true;
    }
    if (word[0] == '@') {
        const Symbol* symbol = find_symbol(names, word.substr(1));
        if (symbol == nullptr) {
            error = "no symbol " + std::string(word.substr(1));
            return false;
        }
        value = symbol->value;
        return true;
    }
    const Symbol* symbol = find_symbol(names, word);
    if (const ReservedWord* reserved = find_reserved(word); reserved != nullptr) {
        if (use != WordUse::address || reserved->address < 0) {
            error = std::string(reserved->name) + " is a reserved name, not " +
                    (use == WordUse::address ? "an address" : "a value") +
                    (symbol != nullptr ? " (@" + symbol->name + " is the symbol)" : "");
            return false;
        }
        warn_reserved_symbol(
            names, word,
            symbol == nullptr || symbol->value == static_cast<uint16_t>(reserved->address));
        value = static_cast<uint32_t>(reserved->address);
        return true;
    }
    if (symbol != nullptr) {
        uint64_t number = 0;
        if (is_hex_number(word) && parse_prefixed_hex(word, 4, number) && number != symbol->value) {
            warn_once(names, symbol->name,
                      symbol->name + " is a symbol (" + hex_text(symbol->value, 4) +
                          ") and a hex number: the symbol is meant; $" + symbol->name +
                          " is the number");
        }
        value = symbol->value;
        return true;
    }
    uint64_t number = 0;
    if (is_hex_number(word) && parse_prefixed_hex(word, 4, number)) {
        value = static_cast<uint32_t>(number);
        return true;
    }
    // Leading zeros make no number too long: A=0004.
    const size_t first = word.find_first_not_of('0');
    if (first != std::string_view::npos && first > 0 && is_hex_number(word.substr(first))) {
        parse_prefixed_hex(word.substr(first), 4, number);
        value = static_cast<uint32_t>(number);
        return true;
    }
    if (first == std::string_view::npos) {
        value = 0;
        return true;
    }
    error = "unknown name " + shown +
            (names.symbols.empty() ? " (no symbols are known: --symbols FILE or --listing FILE; "
                                   : " (no such symbol; ") +
            "a number is 1-4 hex digits)";
    return false;
}

}  // namespace

const ReservedWord* find_reserved(std::string_view word) {
    const std::string name = upper(word);
    for (const ReservedWord& reserved : reserved_words) {
        if (name == reserved.name) return &reserved;
    }
    return nullptr;
}

void names_take_symbols(RunNames& names, std::vector<Symbol> symbols) {
    for (Symbol& symbol : symbols) symbol.name = upper(symbol.name);
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const Symbol& a, const Symbol& b) { return a.name < b.name; });
    symbols.erase(std::unique(symbols.begin(), symbols.end(),
                              [](const Symbol& a, const Symbol& b) { return a.name == b.name; }),
                  symbols.end());
    names.symbols = std::move(symbols);
}

const Symbol* find_symbol(const RunNames& names, std::string_view word) {
    const std::string name = upper(word);
    const auto found =
        std::lower_bound(names.symbols.begin(), names.symbols.end(), name,
                         [](const Symbol& s, const std::string& n) { return s.name < n; });
    return found != names.symbols.end() && found->name == name ? &*found : nullptr;
}

std::vector<Symbol> listing_symbols(const std::string& listing) {
    // A listing line: the address in columns 0-3 or a value in 5-8, the
    // source from column 12 on (the label first, where it has one).
    constexpr size_t source_column = 12;
    std::vector<Symbol> symbols;
    for (size_t at = 0; at < listing.size();) {
        size_t end = listing.find('\n', at);
        if (end == std::string::npos) end = listing.size();
        const std::string_view line(listing.data() + at, end - at);
        at = end + 1;
        if (line.size() <= source_column) continue;
        uint64_t value = 0;
        const bool address = parse_prefixed_hex(line.substr(0, 4), 4, value) && line[4] == ' ';
        const bool equated =
            line.substr(0, 5) == "     " && parse_prefixed_hex(line.substr(5, 4), 4, value);
        if (!address && !equated) continue;
        const char first = line[source_column];
        if (ascii_upper(first) < 'A' || ascii_upper(first) > 'Z') continue;
        size_t last = source_column;
        while (last < line.size() && line[last] != ' ' && line[last] != '\t' && line[last] != '\r')
            ++last;
        symbols.push_back({std::string(line.substr(source_column, last - source_column)),
                           static_cast<uint16_t>(value)});
    }
    return symbols;
}

std::string name_of_address(const RunNames& names, uint16_t address) {
    const bool code = address >= eprom_start;
    const Symbol* best = nullptr;
    for (const Symbol& symbol : names.symbols) {
        if (symbol.value > address || (symbol.value >= eprom_start) != code) continue;
        if (best == nullptr || symbol.value > best->value) best = &symbol;
    }
    if (best == nullptr) return "";
    // A RAM byte is named only by its own symbol: the bytes after one are
    // other variables more often than parts of it.
    if (best->value == address) return best->name;
    if (!code) return "";
    return best->name + "+" + hex_text(address - best->value, address - best->value > 0xF ? 2 : 1);
}

std::string address_with_name(const RunNames& names, uint16_t address) {
    const std::string name = name_of_address(names, address);
    return hex_text(address, 3) + (name.empty() ? "" : " " + name);
}

bool read_word(RunNames& names, std::string_view word, WordUse use, uint32_t limit, uint32_t& value,
               std::string& error) {
    // An offset: the last + or - after the first character.
    const size_t sign = word.find_last_of("+-");
    uint32_t base = 0;
    if (sign != std::string_view::npos && sign > 0) {
        uint64_t offset = 0;
        if (!parse_prefixed_hex(word.substr(sign + 1), 4, offset)) {
            error =
                std::string(word) + ": the offset after " + word[sign] + " is not 1-4 hex digits";
            return false;
        }
        if (!read_plain(names, word.substr(0, sign), use, base, error)) return false;
        const int64_t sum = word[sign] == '+' ? int64_t{base} + static_cast<int64_t>(offset)
                                              : int64_t{base} - static_cast<int64_t>(offset);
        if (sum < 0 || sum > limit) {
            error = std::string(word) + " is " +
                    (sum < 0 ? "below 0" : "above " + hex_text(limit, limit > 0xFF ? 3 : 2));
            return false;
        }
        value = static_cast<uint32_t>(sum);
        return true;
    }
    if (!read_plain(names, word, use, base, error)) return false;
    if (base > limit) {
        error = std::string(word) + " is " + hex_text(base, base > 0xFF ? 4 : 2) + ", above " +
                hex_text(limit, limit > 0xFF ? 3 : (limit > 0xF ? 2 : 1));
        return false;
    }
    value = base;
    return true;
}

void warn_reserved_symbol(RunNames& names, std::string_view word, bool same) {
    const Symbol* symbol = find_symbol(names, word);
    if (symbol == nullptr || same) return;
    warn_once(names, symbol->name,
              symbol->name + " is a reserved name and a symbol (" + hex_text(symbol->value, 4) +
                  "): the reserved name is meant; @" + symbol->name + " is the symbol");
}

}  // namespace sim
