#include "assembler/emitters.h"

#include "assembler/assembler_state.h"
#include "assembler/diagnostic.h"
#include "assembler/error_codes.h"
#include "assembler/line_syntax.h"
#include "assembler/object_writer.h"

namespace {

constexpr int32_t byte_limit = 0xFF;
constexpr int32_t negative_byte_floor = 0xFF00;  // -256 .. -1 in 16 bits
constexpr int32_t forward_limit = 0x7F;
constexpr int32_t backward_floor = 0xFF80;  // -128 .. -1 in 16 bits

}  // namespace

bool check_location() {
    if (assembler.location_counter > location_limit) return report_error(error_pc_overflow);
    return true;
}

bool operand_value(int32_t& value) {
    value = 0;
    if (!in_pass_two()) return true;
    const std::optional<int32_t> expression = evaluate_expression();
    if (!expression) return false;
    value = *expression;
    return true;
}

bool emit_byte(int32_t value) {
    if (in_pass_two() && value > byte_limit && value < negative_byte_floor) {
        return report_error(error_8bit_operand_overflow);
    }
    generate_byte(static_cast<uint8_t>(value));
    return check_location();
}

bool emit_word(int32_t value) {
    generate_byte(static_cast<uint8_t>(value >> 8));
    generate_byte(static_cast<uint8_t>(value));
    return check_location();
}

bool emit_displacement(int32_t target, int length) {
    int32_t displacement =
        (target - static_cast<int32_t>(assembler.line_location) - length) & 0xFFFF;
    if (in_pass_two() && displacement > forward_limit && displacement < backward_floor) {
        return report_error(error_8bit_operand_overflow);
    }
    generate_byte(static_cast<uint8_t>(displacement));
    return check_location();
}
