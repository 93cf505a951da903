// The trace lines of a run and the run that makes them.
#include "firmware_test/trace.h"

#include <algorithm>
#include <cstring>

#include "base/hex.h"
#include "formats/instruction_text.h"

namespace sim {

namespace {

constexpr size_t address_column = 0;
constexpr size_t bytes_column = 6;  // after "PPPP  "
constexpr size_t text_column = 16;  // after the 8-column bytes field and 2 blanks
// The text field: 20 columns, 32 where operands are names.
constexpr size_t text_field_width = 20;
constexpr size_t named_text_field_width = 32;
// Branch targets where the 11-bit program counter takes them.
constexpr InstructionTextOptions trace_text_options{address_mask, {nullptr, nullptr}};
// The registers and the cycles after the text field.
constexpr char registers_pattern[] = "A=.. X=.. SP=.. CC=.. CYCLES=";
constexpr size_t registers_length = sizeof registers_pattern - 1;
static_assert(text_column + named_text_field_width + registers_length + 20 + 1 <=
              trace_line_capacity);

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

// Two decimal digits for each number below 100.
struct DecimalPairs {
    char digits[100][2];
};
constexpr DecimalPairs make_decimal_pairs() {
    DecimalPairs pairs{};
    for (int value = 0; value < 100; ++value) {
        pairs.digits[value][0] = static_cast<char>('0' + value / 10);
        pairs.digits[value][1] = static_cast<char>('0' + value % 10);
    }
    return pairs;
}
constexpr DecimalPairs decimal_pairs = make_decimal_pairs();

char* put_pair(char* out, uint8_t value) {
    std::memcpy(out, hex_pairs.digits[value], 2);
    return out + 2;
}

size_t registers_column_of(const TraceNames* names) {
    return text_column + (names != nullptr ? named_text_field_width : text_field_width);
}

// The registers and cycles from `column` on, and the line end; returns the
// line's length.
size_t put_registers(char* out, size_t column, const Cpu& after) {
    char* registers = out + column;
    std::memcpy(registers, registers_pattern, registers_length);
    put_pair(registers + 2, after.a);
    put_pair(registers + 7, after.x);
    put_pair(registers + 13, after.sp);
    put_pair(registers + 19, after.cc);
    // The cycles in decimal, two digits at a time from the right.
    char digits[20];
    size_t start = sizeof digits;
    uint64_t cycles = after.cycles;
    while (cycles >= 100) {
        start -= 2;
        std::memcpy(digits + start, decimal_pairs.digits[cycles % 100], 2);
        cycles /= 100;
    }
    if (cycles >= 10) {
        start -= 2;
        std::memcpy(digits + start, decimal_pairs.digits[cycles], 2);
    } else {
        digits[--start] = static_cast<char>('0' + cycles);
    }
    char* at = registers + registers_length;
    std::memcpy(at, digits + start, sizeof digits - start);
    at += sizeof digits - start;
    *at++ = '\n';
    return static_cast<size_t>(at - out);
}

// The line's blanks with the address put in.
void start_line(char* out, uint16_t pc, size_t registers_column) {
    std::memset(out, ' ', registers_column);
    put_pair(put_pair(out + address_column, static_cast<uint8_t>(pc >> 8)),
             static_cast<uint8_t>(pc));
}

const char* name_in_trace(const void* context, uint16_t address, AddressRole role) {
    const auto& names = *static_cast<const TraceNames*>(context);
    const std::string& name = names.of_address[address & address_mask];
    if (name.empty() || name.size() > address_name_capacity) return nullptr;
    // An offset of an indexed form is named only by a symbol of its own.
    if (role == AddressRole::offset && name.find('+') != std::string::npos) return nullptr;
    return name.c_str();
}

}  // namespace

size_t instruction_text(const uint8_t* bytes, uint16_t pc, char* out) {
    return format_instruction(bytes, pc, trace_text_options, out);
}

TraceNames trace_names(const RunNames& names) {
    TraceNames result;
    result.of_address.resize(address_space_size);
    for (uint16_t address = 0; address < address_space_size; ++address) {
        result.of_address[address] = name_of_address(names, address);
    }
    return result;
}

size_t instruction_trace_line(const uint8_t* bytes, uint16_t pc, const Cpu& after,
                              const TraceNames* names, char* out) {
    const size_t registers_column = registers_column_of(names);
    start_line(out, pc, registers_column);
    const uint8_t length = opcode_forms[bytes[0]].length;
    for (uint8_t k = 0; k < length; ++k) put_pair(out + bytes_column + 3 * k, bytes[k]);
    // The text stays inside its field, a blank before the registers.
    char text[instruction_text_capacity];
    const InstructionTextOptions options =
        names != nullptr ? InstructionTextOptions{address_mask, {name_in_trace, names}}
                         : trace_text_options;
    const size_t text_length = format_instruction(bytes, pc, options, text);
    std::memcpy(out + text_column, text, std::min(text_length, registers_column - text_column - 1));
    return put_registers(out, registers_column, after);
}

size_t interrupt_trace_line(uint16_t pc, bool external, const Cpu& after, const TraceNames* names,
                            char* out) {
    const size_t registers_column = registers_column_of(names);
    start_line(out, pc, registers_column);
    constexpr char irq[] = "* IRQ INTERRUPT";
    constexpr char timer[] = "* TIMER INTERRUPT";
    if (external) {
        std::memcpy(out + text_column, irq, sizeof irq - 1);
    } else {
        std::memcpy(out + text_column, timer, sizeof timer - 1);
    }
    return put_registers(out, registers_column, after);
}

}  // namespace sim
