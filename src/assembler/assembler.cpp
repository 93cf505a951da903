#include "assembler/assembler.h"

#include <string>

#include "assembler/assembler_output.h"
#include "assembler/assembler_state.h"
#include "assembler/diagnostic.h"
#include "assembler/directives.h"
#include "assembler/encoder.h"
#include "assembler/error_codes.h"
#include "assembler/line_syntax.h"
#include "assembler/listing_writer.h"
#include "assembler/object_writer.h"
#include "assembler/source_reader.h"
#include "assembler/symbol_table.h"
#include "core/products.h"
#include "formats/listing_columns.h"

namespace {

constexpr int statement_text_column = listing_operand_column;  // columns before the operand
constexpr int comment_text_column = listing_label_column;      // columns before a comment line
constexpr int label_field_width = listing_label_width;
constexpr int mnemonic_field_width = listing_mnemonic_width;
constexpr int shown_code_bytes = listing_code_bytes_shown;

void print_pass_line(std::string_view file_name, int pass_number) {
    std::string line = "ASSEMBLE ";
    line += file_name;
    line += " PASS ";
    line += static_cast<char>('0' + pass_number);
    print_line_at_column_one(line);
}

void reset_run(const TextStore& source, TextStore& listing, Products& made,
               const AssemblerSink* sink) {
    assembler = AssemblerState{};
    assembler.source = &source;
    assembler.listing = &listing;
    assembler.products = &made;
    assembler.sink = sink;
    discard_products(listing, made);
    set_read_cursor(text_start());
}

bool error_flag() {
    return assembler.error_mark.error_flag;
}

TextPos& error_line_position() {
    return assembler.error_mark.error_line_position;
}

void start_pass(Pass pass) {
    assembler.pass = pass;
    assembler.location_counter = 0;
    assembler.end_seen = false;
    set_read_cursor(text_start());
}

void run_pass() {
    while (!error_flag() && !assembler.end_seen) assemble_line();
}

// Pass 1 moves to the next line from the line's start, not from where the
// operand scan stopped: the bit forms step over separators without looking
// at them, and must not carry the scan into the following line.
void finish_line_pass_one() {
    if (skip_to_next_line(assembler.line_start) && !assembler.end_seen) {
        report_error(error_no_end_or_empty_line);
        error_line_position() = assembler.read_cursor;
    }
}

void comment_line() {
    if (assembler.pass == Pass::two) {
        listing_put_blanks(comment_text_column);
        listing_copy_line_rest(comment_text_column);
        return;
    }
    if (skip_to_next_line(assembler.line_start)) {
        error_line_position() = assembler.read_cursor;
        report_error(error_no_end_or_empty_line);
    }
}

// Label and mnemonic fields, and the statement's bytes; false after an error.
bool process_statement() {
    if (current_byte() != byte_blank) {
        if (!read_symbol_name(assembler.line_label)) return false;
        if (assembler.pass == Pass::one &&
            !define_symbol(assembler.line_label,
                           static_cast<int32_t>(assembler.location_counter))) {
            return false;
        }
    }
    if (!read_mnemonic()) return false;
    skip_blanks();
    assembler.operand_start = assembler.read_cursor;
    assembler.statement_index = find_mnemonic(assembler.line_mnemonic);
    if (assembler.statement_index == 0) return report_error(error_unknown_mnemonic);
    if (assembler.statement_index < first_instruction_index) {
        process_directive();
    } else {
        encode_instruction();
    }
    return !error_flag();
}

void write_listing_line() {
    bool equ = assembler.statement_index == statement_equ;
    if (equ) {
        listing_put_blanks(listing_code_column);
    } else {
        listing_put_hex(assembler.line_location, listing_address_digits);
        listing_put_blanks(listing_code_column - listing_address_digits);
    }
    uint32_t shown =
        assembler.line_code_count < shown_code_bytes ? assembler.line_code_count : shown_code_bytes;
    for (uint32_t i = 0; i < shown; ++i) listing_put_hex(assembler.line_code_bytes[i], 2);
    listing_put_blanks((shown_code_bytes - shown) * 2 + 1);
    if (!equ && !append_line_record()) return;
    const SymbolName& label = assembler.line_label;
    listing_put_text(std::string_view(label.text, label.length));
    listing_put_blanks(label_field_width - label.length);
    const MnemonicText& mnemonic = assembler.line_mnemonic;
    listing_put_text(std::string_view(mnemonic.text, mnemonic.length));
    listing_put_blanks(mnemonic_field_width - mnemonic.length);
    set_read_cursor(assembler.operand_start);
    listing_copy_line_rest(statement_text_column);
    if (assembler.page_flag) listing_new_line();
}

}  // namespace

void assemble_line() {
    error_line_position() = assembler.read_cursor;
    assembler.line_start = assembler.read_cursor;
    assembler.line_location = assembler.location_counter;
    assembler.page_flag = false;
    clear_line_texts();
    if (current_byte() == '*') {
        comment_line();
        return;
    }
    if (!process_statement()) return;
    if (assembler.pass == Pass::two) {
        write_listing_line();
    } else {
        finish_line_pass_one();
    }
}

AssemblyResult assemble_source(const TextStore& source, std::string_view file_name,
                               TextStore& listing, Products& made, const AssemblerSink* sink) {
    reset_run(source, listing, made, sink);
    print_pass_line(file_name, 1);
    if (!place_line_end_guard()) {
        error_line_position() = text_start();
        report_error(error_no_end_or_empty_line);
    }
    run_pass();
    if (!error_flag()) {
        print_pass_line(file_name, 2);
        start_pass(Pass::two);
        run_pass();
    }
    if (!error_flag()) {
        print_line_at_column_one(" TOTAL ERRORS 0");
    } else {
        clear_products(listing, made);
    }
    clear_line_texts();
    return AssemblyResult{assembler.error_mark, assembler.error_code, assembler.transcript,
                          assembler.symbol_table};
}
