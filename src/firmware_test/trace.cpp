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

// The part of a line before the registers depends only on the address and
// the bytes there: a run keeps it for each address, and a loop formats each
// of its instructions once.
struct LineStart {
    bool made;
    uint8_t bytes[3];
    char text[registers_column];
};
LineStart line_starts[address_space_size];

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

RunResult cpu_run_traced(Cpu& cpu, uint64_t step_limit, const TraceSink& sink) {
    static char block[1 << 16];
    size_t used = 0;
    auto flush = [&] {
        if (used > 0) sink.write(sink.context, block, used);
        used = 0;
    };
    for (;;) {
        if (cpu.steps >= step_limit) {
            flush();
            return {RunStop::step_limit, 0};
        }
        const uint16_t pc = cpu.pc;
        const uint8_t bytes[3] = {cpu.memory[pc], cpu.memory[(pc + 1) & address_mask],
                                  cpu.memory[(pc + 2) & address_mask]};
        const bool external = cpu.irq_latched;
        const StepOutcome outcome = cpu_step(cpu);
        if (outcome == StepOutcome::illegal_opcode) {
            flush();
            return {RunStop::illegal_opcode, 0};
        }
        if (used + trace_line_capacity > sizeof block) flush();
        char* line = block + used;
        if (outcome == StepOutcome::interrupt_entered) {
            used += interrupt_trace_line(pc, external, cpu, line);
            continue;
        }
        LineStart& start = line_starts[pc];
        if (!start.made || std::memcmp(start.bytes, bytes, sizeof bytes) != 0) {
            instruction_trace_line(bytes, pc, cpu, line);
            std::memcpy(start.text, line, registers_column);
            std::memcpy(start.bytes, bytes, sizeof bytes);
            start.made = true;
        }
        std::memcpy(line, start.text, registers_column);
        put_registers(line, cpu);
        used += line_length;
    }
}

}  // namespace sim
