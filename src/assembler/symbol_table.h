// The symbol table of the run (assembler.symbol_table): names in order of
// definition and their values. Filled in pass 1, read in pass 2, empty at the
// start of each ASSEMBLE. It has room for 501 entries; a 502nd name stops the
// assembly with "SYMBOL TABLE FULL".
#pragma once

#include <cstdint>

#include "assembler/assembler_state.h"

// The value of an EQU symbol from pass 1 until its EQU line in pass 2.
constexpr int32_t undefined_symbol_value = 70000;

// Pass 1, label field: error 16 for a name already defined, the capacity stop
// for a 502nd name; otherwise the entry is appended.
bool define_symbol(const SymbolName& name, int32_t value);
// EQU: replaces the value of the first entry of that name; error 17 if none.
bool set_symbol_value(const SymbolName& name, int32_t value);
// Expression term, pass 2: the value in `value`; error 17 for an unknown
// name, 21 for an EQU symbol not yet valued.
bool symbol_value(const SymbolName& name, int32_t& value);
// The bytes of a name packed as they are stored in symbol_names.
uint64_t packed_name(const SymbolName& name);
