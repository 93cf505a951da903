#include "assembler/directives.h"

#include "assembler/assembler_state.h"
#include "assembler/diagnostic.h"
#include "assembler/emitters.h"
#include "assembler/error_codes.h"
#include "assembler/line_syntax.h"
#include "assembler/mnemonic_table.h"
#include "assembler/object_writer.h"
#include "assembler/source_reader.h"
#include "assembler/symbol_table.h"

namespace {

void process_end() {
    assembler.end_seen = true;
    if (in_pass_two()) record_end();
}

// The one number of ORG and RMB, followed by a blank or CR.
bool read_constant_operand(uint32_t& value) {
    const NumberRead read = read_number();
    if (read.scan == NumberScan::failed) return false;
    if (read.scan == NumberScan::not_a_number) return report_error(error_org_rmb_not_constant);
    uint8_t c = current_byte();
    if (c != byte_blank && c != byte_cr) return report_error(error_org_rmb_more_operands);
    value = static_cast<uint32_t>(read.expression_value);
    return true;
}

void move_location(bool relative) {
    uint32_t value = 0;
    if (!read_constant_operand(value)) return;
    assembler.location_counter = relative ? assembler.location_counter + value : value;
    if (!check_location()) return;
    if (in_pass_two()) record_load_address(assembler.location_counter);
}

// The list of FCB and FDB has ended at `pos`, which reads as `c`: a CR, or a
// blank followed by a blank or CR.
bool list_ended(uint8_t c, TextPos pos) {
    if (c == byte_cr) return true;
    if (c != byte_blank) return false;
    step_forward(pos);
    c = line_byte(pos);
    return c == byte_blank || c == byte_cr;
}

// The items of a list as pass 1 counts them from their written form.
uint32_t count_list_items() {
    TextPos pos = assembler.read_cursor;
    uint32_t count = 0;
    while (!list_ended(line_byte(pos), pos)) {
        ++count;
        for (uint8_t c; (c = line_byte(pos)) != byte_blank && c != byte_cr;) step_forward(pos);
        if (!list_ended(line_byte(pos), pos)) step_forward(pos);
    }
    return count;
}

// FCB (item_size 1) and FDB (item_size 2).
void process_data_list(uint32_t item_size) {
    uint32_t sized_items = count_list_items();
    if (!in_pass_two()) {
        assembler.location_counter += item_size * sized_items;
        check_location();
        return;
    }
    uint32_t items = 0;
    while (!list_ended(current_byte(), assembler.read_cursor)) {
        if (current_byte() == byte_blank) advance();
        const std::optional<int32_t> value = evaluate_expression();
        if (!value) return;
        if (!(item_size == 1 ? emit_byte(*value) : emit_word(*value))) return;
        ++items;
    }
    // A character constant of a blank can make the items read here differ
    // from those pass 1 counted; the addresses after this line would then
    // differ between the passes.
    if (items != sized_items) report_error(error_space_in_list);
}

void process_fcc() {
    uint8_t delimiter = current_byte();
    if (delimiter == byte_cr) {
        report_error(error_missing_string);
        return;
    }
    advance();
    for (uint8_t c; (c = current_byte()) != delimiter && c != byte_cr; advance()) {
        generate_byte(c);
        if (!check_location()) return;
    }
}

void process_equ() {
    if (assembler.line_label.length == 0) {
        report_error(error_unknown_label);
        return;
    }
    if (!in_pass_two()) {
        set_symbol_value(assembler.line_label, undefined_symbol_value);
        return;
    }
    if (current_byte() == byte_cr) {
        report_error(error_operand_missing);
        return;
    }
    const std::optional<int32_t> expression = evaluate_expression();
    if (!expression) return;
    const int32_t value = *expression;
    if (!set_symbol_value(assembler.line_label, value)) return;
    assembler.line_code_bytes[0] = static_cast<uint8_t>(value >> 8);
    assembler.line_code_bytes[1] = static_cast<uint8_t>(value);
    assembler.line_code_count = 2;
}

}  // namespace

void process_directive() {
    switch (assembler.statement_index) {
        case statement_end:
            process_end();
            break;
        case statement_pge:
            assembler.page_flag = true;
            break;
        case statement_rmb:
            move_location(true);
            break;
        case statement_org:
            move_location(false);
            break;
        case statement_fcb:
            process_data_list(1);
            break;
        case statement_fdb:
            process_data_list(2);
            break;
        case statement_fcc:
            process_fcc();
            break;
        case statement_equ:
            process_equ();
            break;
        default:
            break;
    }
}
