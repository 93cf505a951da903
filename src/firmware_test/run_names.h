// The words of `quillmor-unit run`'s options: what a word in an address,
// a value or an expectation's name means. One rule, in this order:
//   1. a reserved name: A X SP CC PC, PORTA-PORTC, PINA-PINC, DDRA-DDRC,
//      TDR, TCR, CYCLES, STOP, UART (reserved_words);
//   2. a name from the symbols (--symbols FILE, or the labels of --listing);
//   3. a hex number of 1 to 4 digits.
// "$" or "0x" in front always means a hex number, "@" in front always a
// symbol. A word that is a symbol and also a reserved name or a hex number,
// with another meaning, is warned about once, with the way to reach the
// other meaning. An address or value may add or take a hex offset:
// TICKS+3, IDLE-1. Symbols are matched in either case, as reserved names
// are (the assembler's names are upper case).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Symbol {
    std::string name;  // upper case
    uint16_t value;
};

struct RunNames {
    std::vector<Symbol> symbols;        // sorted by name
    std::vector<std::string> warnings;  // "BE is a label ...", each once
    std::vector<std::string> warned;    // the words warned about
};

struct ReservedWord {
    const char* name;
    int16_t address;  // the register's address where the word names one, else -1
};
inline constexpr ReservedWord reserved_words[] = {
    {"A", -1},        {"X", -1},        {"SP", -1},       {"CC", -1},      {"PC", -1},
    {"PORTA", 0x000}, {"PORTB", 0x001}, {"PORTC", 0x002}, {"PINA", -1},    {"PINB", -1},
    {"PINC", -1},     {"DDRA", 0x004},  {"DDRB", 0x005},  {"DDRC", 0x006}, {"TDR", 0x008},
    {"TCR", 0x009},   {"CYCLES", -1},   {"STOP", -1},     {"UART", -1},
};

// The reserved word `word` is (either case), or nullptr.
const ReservedWord* find_reserved(std::string_view word);

// Sorts the symbols by name and drops repeated names (the first stays).
void names_take_symbols(RunNames& names, std::vector<Symbol> symbols);
// The symbol named `word` (either case), or nullptr.
const Symbol* find_symbol(const RunNames& names, std::string_view word);

// The labels of an assembler listing: the name in the source column of a
// line that has an address (code) or a value (EQU) in front of it.
std::vector<Symbol> listing_symbols(const std::string& listing);

// The name an address has: "IDLE" for a symbol's own address, "TIMINT+2"
// inside the code after one; "" when none. Code addresses (080 on) are
// named from the symbols at or above 080, RAM and registers from those
// below, so that a constant does not name code.
std::string name_of_address(const RunNames& names, uint16_t address);
// "091 IDLE", or "091" when the address has no name.
std::string address_with_name(const RunNames& names, uint16_t address);

// What a word may be.
enum class WordUse : uint8_t {
    address,  // an address: reserved names of registers (PORTA, DDRA, TCR) count
    value,    // a value: no reserved name counts
};

// Reads an address or value word into `value` (at most `limit`). On failure
// `error` says why: "unknown name FIN (no such symbol; a number is 1-4 hex
// digits, 000-7FF)". May add a warning to `names`.
bool read_word(RunNames& names, std::string_view word, WordUse use, uint32_t limit, uint32_t& value,
               std::string& error);

// For a word that is reserved: whether a symbol of the same name means
// another thing, and if so a warning (once) that the reserved name is meant
// and @NAME reaches the symbol. `same` says whether the two meanings agree.
void warn_reserved_symbol(RunNames& names, std::string_view word, bool same);

}  // namespace sim
