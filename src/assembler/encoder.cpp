#include "assembler/encoder.h"

#include "assembler/assembler_state.h"
#include "assembler/diagnostic.h"
#include "assembler/emitters.h"
#include "assembler/error_codes.h"
#include "assembler/object_writer.h"
#include "assembler/opcode_table.h"
#include "assembler/source_reader.h"

namespace {

constexpr int branch_length = 2;      // opcode, displacement
constexpr int bit_branch_length = 3;  // opcode, address, displacement
constexpr int32_t highest_bit = 7;

void generate_opcode(const OpcodeRow& row, AddressingMode mode) {
    generate_byte(static_cast<uint8_t>(row.cells[column_of(mode)]));
}

// Whether a "," occurs before the first blank or CR of the operand.
bool operand_is_indexed() {
    TextPos pos = assembler.operand_start;
    for (uint8_t c; (c = line_byte(pos)) != byte_blank && c != byte_cr; step_forward(pos)) {
        if (c == ',') return true;
    }
    return false;
}

// BSET n,addr  BCLR n,addr  BRSET n,addr,target  BRCLR n,addr,target
void encode_bit_form(const OpcodeRow& row) {
    int32_t bit;
    if (!operand_value(bit)) return;
    if (bit > highest_bit) {
        report_error(error_invalid_bit_operand);
        return;
    }
    generate_byte(static_cast<uint8_t>(row.cells[column_of(AddressingMode::immediate)] + 2 * bit));
    advance();  // the separator, not checked
    int32_t address;
    if (!operand_value(address) || !emit_byte(address)) return;
    int index = assembler.statement_index;
    if (index != statement_brset && index != statement_brclr) return;
    advance();  // the separator, not checked
    int32_t target = static_cast<int32_t>(assembler.line_location);
    if (assembler.pass == Pass::two && !operand_value(target)) return;
    emit_displacement(target, bit_branch_length);
}

void encode_indexed(const OpcodeRow& row) {
    uint8_t first = current_byte();
    int32_t value;
    if (first == ',') {
        advance();
        if (current_byte() != 'X') {
            report_error(error_invalid_register);
        } else if (!has_mode(row, AddressingMode::indexed0)) {
            report_error(error_no_indexed_mode);
        } else {
            generate_opcode(row, AddressingMode::indexed0);
            check_location();
        }
    } else if (first == '<') {
        if (!has_mode(row, AddressingMode::indexed8)) {
            report_error(error_invalid_indexed_expression);
            return;
        }
        generate_opcode(row, AddressingMode::indexed8);
        advance();
        if (operand_value(value)) emit_byte(value);
    } else {
        if (!has_mode(row, AddressingMode::indexed16)) {
            report_error(error_invalid_indexed_expression);
            return;
        }
        generate_opcode(row, AddressingMode::indexed16);
        if (operand_value(value)) emit_word(value);
    }
}

void encode_immediate(const OpcodeRow& row) {
    if (!has_mode(row, AddressingMode::immediate)) {
        report_error(error_no_immediate_mode);
        return;
    }
    generate_opcode(row, AddressingMode::immediate);
    advance();  // the "#"
    int32_t value;
    if (operand_value(value)) emit_byte(value);
}

void encode_relative(const OpcodeRow& row) {
    generate_opcode(row, AddressingMode::relative);
    int32_t target = static_cast<int32_t>(assembler.line_location);
    if (assembler.pass == Pass::two && !operand_value(target)) return;
    emit_displacement(target, branch_length);
}

void encode_direct(const OpcodeRow& row) {
    if (!has_mode(row, AddressingMode::direct)) {
        report_error(error_no_direct_mode);
        return;
    }
    generate_opcode(row, AddressingMode::direct);
    advance();  // the "<"
    int32_t value;
    if (operand_value(value)) emit_byte(value);
}

void encode_extended(const OpcodeRow& row) {
    if (!has_mode(row, AddressingMode::extended)) {
        report_error(error_no_extended_mode);
        return;
    }
    generate_opcode(row, AddressingMode::extended);
    int32_t value;
    if (operand_value(value)) emit_word(value);
}

}  // namespace

void encode_instruction() {
    const OpcodeRow& row = opcode_row(assembler.statement_index);
    if (assembler.statement_index <= statement_bclr) {
        encode_bit_form(row);
    } else if (has_mode(row, AddressingMode::inherent)) {
        generate_opcode(row, AddressingMode::inherent);
        check_location();
    } else if (current_byte() == byte_cr) {
        report_error(error_operand_missing);
    } else if (current_byte() == '#') {
        encode_immediate(row);
    } else if (has_mode(row, AddressingMode::relative)) {
        encode_relative(row);
    } else if (operand_is_indexed()) {
        encode_indexed(row);
    } else if (current_byte() == '<') {
        encode_direct(row);
    } else {
        encode_extended(row);
    }
}
