// The trace of `quillmor-unit run --trace`: one line for each instruction
// executed, in fixed columns,
//   PPPP  BB BB BB  MNEMONIC OPERAND    A=aa X=xx SP=ss CC=cc CYCLES=n
// the instruction's address, its bytes, its text in the assembler's own
// syntax (formats/instruction_text.h, a branch's target where the 11-bit
// program counter takes it), the registers after it and the machine cycles
// run so far. With names (TraceNames), addresses in operands are written by
// name (INC <TICKS, BRA IDLE, JSR SHOW+2) in a wider text field, so that the
// registers still stand in one column. An interrupt taken
// has a line of its own: the address it was taken at, no bytes, and
// "* IRQ INTERRUPT" or "* TIMER INTERRUPT" (a comment line to the assembler).
// Lines are made in a caller's buffer, without allocation, so that a traced
// run costs little more than writing its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chip/chip.h"
#include "chip/instruction_table.h"
#include "firmware_test/run_names.h"

namespace sim {

// The instruction whose bytes start at `bytes` (three are read), located at
// `pc`, as the trace writes it: format_instruction with the chip's targets.
// Writes at most instruction_text_capacity characters and returns how many.
size_t instruction_text(const uint8_t* bytes, uint16_t pc, char* out);

// The name of every address as the trace writes it in an operand, made once
// from the run's names ("" where an address has none).
struct TraceNames {
    std::vector<std::string> of_address;
};
TraceNames trace_names(const RunNames& names);

// A whole line, '\n' included, for the instruction that began at `pc` with
// `bytes`, the registers and cycles taken from `after`; `names` may be
// nullptr. Returns the length.
constexpr size_t trace_line_capacity = 128;
size_t instruction_trace_line(const uint8_t* bytes, uint16_t pc, const Cpu& after,
                              const TraceNames* names, char* out);
// The line of an interrupt taken at `pc` (external: the IRQ pin, else the timer).
size_t interrupt_trace_line(uint16_t pc, bool external, const Cpu& after, const TraceNames* names,
                            char* out);

// Receives the trace in blocks of whole lines.
struct TraceSink {
    void (*write)(void* context, const char* text, size_t length);
    void* context;
    const TraceNames* names = nullptr;  // operands by name, or nullptr
};

}  // namespace sim
