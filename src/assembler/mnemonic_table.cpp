// The mnemonic look-up: a perfect hash of the 89 names, found by the compiler.
// A name of 1 to 5 bytes packs into one 64-bit key (its length, then its
// bytes), so that the look-up is one multiplication, one slot and one compare
// of keys, where a linear search compared strings with up to 89 names.
#include "assembler/mnemonic_table.h"

namespace {

using Key = uint64_t;

constexpr Key key_of(const char* text, size_t length) {
    Key key = length;
    for (size_t i = 0; i < length; ++i) key |= Key{static_cast<uint8_t>(text[i])} << (8 * (i + 1));
    return key;
}

// Every name fits a key.
constexpr bool names_fit_keys() {
    for (std::string_view name : mnemonic_table) {
        if (name.empty() || name.size() > mnemonic_text_capacity) return false;
    }
    return true;
}
static_assert(names_fit_keys());

constexpr int slot_bits = 10;
constexpr size_t slot_count = size_t{1} << slot_bits;

constexpr size_t slot_of(Key key, Key multiplier) {
    return static_cast<size_t>((key * multiplier) >> (64 - slot_bits));
}

constexpr bool is_perfect(Key multiplier) {
    uint64_t taken[slot_count / 64] = {};
    for (std::string_view name : mnemonic_table) {
        const size_t slot = slot_of(key_of(name.data(), name.size()), multiplier);
        const uint64_t bit = uint64_t{1} << (slot % 64);
        if (taken[slot / 64] & bit) return false;
        taken[slot / 64] |= bit;
    }
    return true;
}

// The candidates: the odd values of the splitmix64 sequence, which are far
// apart in every bit (neighbouring odd numbers would share their high bits).
constexpr Key candidate(Key n) {
    Key z = n * 0x9E3779B97F4A7C15;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return (z ^ (z >> 31)) | 1;
}

// The first candidate that gives every name a slot of its own.
constexpr Key find_multiplier() {
    for (Key n = 1; n <= 4096; ++n) {
        if (is_perfect(candidate(n))) return candidate(n);
    }
    return 0;
}
constexpr Key multiplier = find_multiplier();
static_assert(multiplier != 0, "no multiplier gives every mnemonic a slot of its own");

struct HashTable {
    uint8_t statement[slot_count];  // statement_index, 0 for an empty slot
    Key key[statement_count + 1];   // the key of each statement_index
};

constexpr HashTable build_hash_table() {
    HashTable table{};
    for (int index = 1; index <= statement_count; ++index) {
        const std::string_view name = mnemonic_table[static_cast<size_t>(index - 1)];
        const Key key = key_of(name.data(), name.size());
        table.key[index] = key;
        table.statement[slot_of(key, multiplier)] = static_cast<uint8_t>(index);
    }
    return table;
}
constexpr HashTable hash_table = build_hash_table();

}  // namespace

int find_mnemonic(const MnemonicText& mnemonic) {
    if (mnemonic.length == 0 || mnemonic.length > mnemonic_text_capacity) return 0;
    const Key key = key_of(mnemonic.text, mnemonic.length);
    const int index = hash_table.statement[slot_of(key, multiplier)];
    return index != 0 && hash_table.key[index] == key ? index : 0;
}
