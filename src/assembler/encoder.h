// Instruction lines (statement_index 9..89): the addressing mode is chosen
// from the written operand alone, so pass 1 sizes every instruction without
// evaluating anything.
#pragma once

// Generates the instruction at the read cursor (operand_start) into the line.
void encode_instruction();
