// The trace lines of a run and the run that makes them.
#include "firmware_test/trace.h"

#include <algorithm>
#include <cstring>

#include "base/hex.h"
#include "formats/instruction_text.h"

namespace sim {

namespace {

constexpr size_t address_column = 0;
constexpr size_t bytes_column = 6;       // after "PPPP  "
constexpr size_t text_column = 16;       // after the 8-column bytes field and 2 blanks
constexpr size_t registers_column = 36;  // after the 20-column text field
constexpr size_t text_field_width = registers_column - text_column;
// Branch targets where the 11-bit program counter takes them.
constexpr InstructionTextOptions trace_text_options{address_mask, {nullptr, nullptr}};
// A whole line before its fields are put in.
constexpr char line_pattern[] = "                                    A=.. X=.. SP=.. CC=..\n";
constexpr size_t line_length = sizeof line_pattern - 1;
static_assert(line_length <= trace_line_capacity);

// Two hex digits for each byte value.
struct HexPairs {
    char digits[256][2];
};
constexpr HexPairs make_hex_pairs() {
    HexPairs pairs{};
    for (int value = 0; value < 256; ++value) {
        pairs.digits[value][0] = hex_alphabet[value >> 4];
        pairs.digits[value][1] = hex_alphabet[value & 0xF];
    }
    return pairs;
}
constexpr HexPairs hex_pairs = make_hex_pairs();

char* put_pair(char* out, uint8_t value) {
    std::memcpy(out, hex_pairs.digits[value], 2);
    return out + 2;
}

// The registers part of a line, from registers_column to the line end.
void put_registers(char* out, const Cpu& after) {
    char* registers = out + registers_column;
    std::memcpy(registers, line_pattern + registers_column, line_length - registers_column);
    put_pair(registers + 2, after.a);
    put_pair(registers + 7, after.x);
    put_pair(registers + 13, after.sp);
    put_pair(registers + 19, after.cc);
}

// The line's pattern with the address and the registers put in.
void start_line(char* out, uint16_t pc, const Cpu& after) {
    std::memset(out, ' ', registers_column);
    put_pair(put_pair(out + address_column, static_cast<uint8_t>(pc >> 8)),
             static_cast<uint8_t>(pc));
    put_registers(out, after);
}

}  // namespace

size_t instruction_text(const uint8_t* bytes, uint16_t pc, char* out) {
    return format_instruction(bytes, pc, trace_text_options, out);
}

size_t instruction_trace_line(const uint8_t* bytes, uint16_t pc, const Cpu& after, char* out) {
    start_line(out, pc, after);
    const uint8_t length = opcode_forms[bytes[0]].length;
    for (uint8_t k = 0; k < length; ++k) put_pair(out + bytes_column + 3 * k, bytes[k]);
    // The text stays inside its field, a blank before the registers.
    char text[instruction_text_capacity];
    const size_t text_length = instruction_text(bytes, pc, text);
    std::memcpy(out + text_column, text, std::min(text_length, text_field_width - 1));
    return line_length;
}

size_t interrupt_trace_line(uint16_t pc, bool external, const Cpu& after, char* out) {
    start_line(out, pc, after);
    constexpr char irq[] = "* IRQ INTERRUPT";
    constexpr char timer[] = "* TIMER INTERRUPT";
    if (external) {
        std::memcpy(out + text_column, irq, sizeof irq - 1);
    } else {
        std::memcpy(out + text_column, timer, sizeof timer - 1);
    }
    return line_length;
}

}  // namespace sim
