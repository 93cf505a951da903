// The trace of `quillmor-unit run --trace`: one line for each instruction
// executed, in fixed columns,
//   PPPP  BB BB BB  MNEMONIC OPERAND    A=aa X=xx SP=ss CC=cc
// the instruction's address, its bytes, its text in the assembler's own
// syntax and the registers after it. An interrupt taken has a line of its
// own: the address it was taken at, no bytes, and "* IRQ INTERRUPT" or
// "* TIMER INTERRUPT" (a comment line to the assembler). Operands:
//   #$hh  immediate        <$hh    direct       $hhhh  extended
//   $hhhh,X  16-bit offset  <$hh,X  8-bit offset  ,X    no offset
//   $hhhh  a branch's target address
//   n,$hh  and  n,$hh,$hhhh  the bit forms (bit, direct address, target)
// Lines are made in a caller's buffer, without allocation, so that a traced
// run costs little more than writing its lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chip/cpu.h"
#include "chip/cpu_run.h"
#include "chip/instruction_table.h"

namespace sim {

// Bytes of an instruction in this mode, the opcode included (0 for none).
uint8_t instruction_length(Mode mode);

// The instruction whose bytes start at `bytes` (three are read), located at
// `pc`, as assembler text: the mnemonic, a blank and the operand. Writes at
// most instruction_text_capacity characters and returns how many.
constexpr size_t instruction_text_capacity = 24;
size_t instruction_text(const uint8_t* bytes, uint16_t pc, char* out);

// A whole line, '\n' included, for the instruction that began at `pc` with
// `bytes`, the registers taken from `after`. Returns the length.
constexpr size_t trace_line_capacity = 80;
size_t instruction_trace_line(const uint8_t* bytes, uint16_t pc, const Cpu& after, char* out);
// The line of an interrupt taken at `pc` (external: the IRQ pin, else the timer).
size_t interrupt_trace_line(uint16_t pc, bool external, const Cpu& after, char* out);

// Receives the trace in blocks of whole lines.
struct TraceSink {
    void (*write)(void* context, const char* text, size_t length);
    void* context;
};

// Runs as cpu_run does with only a step limit, and hands the line of each
// instruction executed and each interrupt taken to `sink`. Stops at the
// step limit or before an opcode outside the table (which has no line).
RunResult cpu_run_traced(Cpu& cpu, uint64_t step_limit, const TraceSink& sink);

}  // namespace sim
