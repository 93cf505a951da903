// Fuzzing the words of quillmor-unit's options: the input's first line up
// to a NUL byte is a symbol file, each line after it an expectation. A symbol
// file is read or refused with a line inside it; an expectation is read with
// its value inside what it is compared with, or refused with a reason; an
// address word never gives more than the address space.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "firmware_test/run_expectations.h"
#include "firmware_test/run_names.h"
#include "formats/symbol_file.h"

using namespace sim;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string symbol_text = input.substr(0, split);
    const std::string words = split == std::string::npos ? "" : input.substr(split + 1);

    std::vector<SymbolEntry> entries;
    SymbolFileError error{};
    RunNames names;
    if (read_symbol_file(symbol_text, entries, error)) {
        std::vector<Symbol> symbols;
        for (const SymbolEntry& entry : entries) symbols.push_back({entry.name, entry.value});
        names_take_symbols(names, symbols);
    } else {
        uint32_t lines = 1;
        for (const char c : symbol_text) lines += c == '\n';
        check(error.line >= 1 && error.line <= lines && !error.message.empty() && entries.empty());
    }

    size_t at = 0;
    while (at <= words.size()) {
        size_t end = words.find('\n', at);
        if (end == std::string::npos) end = words.size();
        const std::string word = words.substr(at, end - at);
        at = end + 1;
        Expectation expectation;
        std::string why;
        if (parse_expectation(word, names, 4'000'000, expectation, why)) {
            if (expectation.what == Watched::memory) check(expectation.index <= address_mask);
            if (expectation.what == Watched::pc) check(expectation.value <= address_mask);
            if (expectation.what != Watched::cycles && expectation.what != Watched::stop) {
                check(expectation.value <= 0xFF || expectation.what == Watched::pc);
            }
        } else {
            check(!why.empty());
        }
        uint32_t address = 0;
        if (read_word(names, word, WordUse::address, address_mask, address, why)) {
            check(address <= address_mask);
        }
    }
    return 0;
}
