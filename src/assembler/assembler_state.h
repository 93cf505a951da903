// The assembler's working record during one call of assemble_source: the
// call's source, listing and products, the line being read, the symbol table,
// the lines printed. Each call starts from a fresh record and hands back what
// the rest of the program may read in its result (assembler.h); nothing
// outside the assembler reads this record.
#pragma once

#include <cstdint>
#include <string>

#include "assembler/mnemonic_table.h"
#include "core/products.h"
#include "core/text_store.h"

enum class Pass : uint8_t { one = 1, two = 2 };

constexpr uint32_t location_limit = 2048;  // the location counter may reach, not pass, 0x800

// A symbol name as read: 1 to 7 characters (letters, digits, ".").
struct SymbolName {
    char text[7];
    uint8_t length;  // 0: no name
};

// Bytes one line contributes to the object stream: every data byte of the
// line (at most the bytes that fit below location_limit, plus the one emitter
// step that passes it) with the 0x00 escape, or an address or end record.
constexpr uint32_t line_record_capacity = 2 * (location_limit + 2) + 4;

constexpr int symbol_table_size = 501;

// The symbols in order of definition and their values.
struct SymbolTable {
    uint64_t symbol_names[symbol_table_size];  // each name's bytes, zero-padded
    int32_t symbol_values[symbol_table_size];
    int symbol_count;
};

constexpr int transcript_capacity = 4;  // PASS 1, PASS 2, and two diagnostic lines at most

// The lines an assembly printed.
struct AssemblerTranscript {
    std::string lines[transcript_capacity];
    int line_count;
};

struct AssemblerSink;

struct AssemblerState {
    // The call's text and what it fills.
    const TextStore* source = nullptr;  // read only, but for the guard line end past its text
    TextStore* listing = nullptr;
    Products* products = nullptr;
    const AssemblerSink* sink = nullptr;  // where printed lines go; nullptr: nowhere
    ErrorMark error_mark;                 // error_flag stops the run
    bool listing_full = false;            // the listing store refused a byte
    SymbolTable symbol_table = {};
    AssemblerTranscript transcript = {};

    // The location counter is held wider than 16 bits so that an RMB or FCB
    // that would carry it past 65535 is caught by the 2048 check, not wrapped.
    uint32_t location_counter = 0;  // address of the next byte
    uint32_t line_location = 0;     // location_counter at the start of the line; "*"
    Pass pass = Pass::one;
    bool end_seen = false;            // END read: the pass ends after this line
    bool page_flag = false;           // PGE on this line: an empty listing line follows
    int statement_index = 0;          // 1..89, the mnemonic's table position
    SymbolName line_label = {};       // label of the line, length 0 if none
    MnemonicText line_mnemonic = {};  // the mnemonic as written
    uint8_t line_code_bytes[3] = {};  // the first bytes the line generated, for the listing
    uint32_t line_code_count = 0;     // bytes the line generated (for EQU: the value's 2)
    uint8_t line_object_record[line_record_capacity] = {};  // the line's object stream bytes
    uint32_t line_record_length = 0;
    TextPos read_cursor = text_start();  // the forward read cursor over the source
    bool read_cursor_past_cr = false;  // at a bare LF: the CR it stands for is read, its LF is next
    TextPos line_start = text_start();     // first byte of the current line
    TextPos operand_start = text_start();  // first non-blank byte after the mnemonic
    uint8_t error_code = 0;                // the code the last diagnostic showed
};

extern AssemblerState assembler;

// Sets the line's label, mnemonic, code bytes and object record to empty.
void clear_line_texts();

inline bool in_pass_two() {
    return assembler.pass == Pass::two;
}
inline const TextStore& run_source() {
    return *assembler.source;
}
