#include "assembler/symbol_table.h"

#include <cstring>

#include "assembler/diagnostic.h"
#include "assembler/error_codes.h"

namespace {

SymbolTable& symbol_table() {
    return assembler.symbol_table;
}

// Index of the first entry named `key`, or -1.
int find_symbol(uint64_t key) {
    for (int i = 0; i < symbol_table().symbol_count; ++i) {
        if (symbol_table().symbol_names[i] == key) return i;
    }
    return -1;
}

}  // namespace

uint64_t packed_name(const SymbolName& name) {
    // Names hold no 0x00 byte, so equal packed values mean equal names.
    unsigned char bytes[8] = {};
    std::memcpy(bytes, name.text, name.length);
    uint64_t key;
    std::memcpy(&key, bytes, sizeof key);
    return key;
}

bool define_symbol(const SymbolName& name, int32_t value) {
    uint64_t key = packed_name(name);
    if (find_symbol(key) >= 0) return report_error(error_duplicated_label);
    if (symbol_table().symbol_count == symbol_table_size) {
        return report_error(error_symbol_table_full);
    }
    symbol_table().symbol_names[symbol_table().symbol_count] = key;
    symbol_table().symbol_values[symbol_table().symbol_count] = value;
    ++symbol_table().symbol_count;
    return true;
}

bool set_symbol_value(const SymbolName& name, int32_t value) {
    int index = find_symbol(packed_name(name));
    if (index < 0) return report_error(error_unknown_label);
    symbol_table().symbol_values[index] = value;
    return true;
}

bool symbol_value(const SymbolName& name, int32_t& value) {
    int index = find_symbol(packed_name(name));
    if (index < 0) return report_error(error_unknown_label);
    if (symbol_table().symbol_values[index] == undefined_symbol_value) {
        return report_error(error_forward_reference);
    }
    value = symbol_table().symbol_values[index];
    return true;
}
