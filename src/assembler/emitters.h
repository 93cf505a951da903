// The operand emitters shared by the instructions and FCB/FDB. Each adds its
// bytes to the line, advances the location counter and checks it against
// 2048 (error 5). In pass 1 nothing is range-checked.
#pragma once

#include <cstdint>

// An 8-bit value: in pass 2 at most 255 or at least 0xFF00, else error 20.
bool emit_byte(int32_t value);
// A 16-bit value, high byte first; no range check.
bool emit_word(int32_t value);
// The displacement from the end of an instruction of `length` bytes that
// starts at line_location to `target`: in pass 2 -128..127, else error 20.
bool emit_displacement(int32_t target, int length);
// Error 5 when the location counter is above 2048.
bool check_location();
// The operand value in pass 2 (evaluated at the cursor); 0 in pass 1, which
// sizes statements without evaluating them.
bool operand_value(int32_t& value);
