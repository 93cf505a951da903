// The one place that reports an assembly error.
#pragma once

#include <cstdint>

// Shows the line at error_line_position (at most 80 bytes, up to the first
// byte below 0x20 or above 0x7E) and " ERROR: " with the code's displayed
// text, with the error beep; a line with no visible character shows code 1.
// Sets the run's error_flag and error_code (assembler_state.h). Returns false, so that callers can
// write `return report_error(code);`.
bool report_error(uint8_t code);

// The text report_error shows for the line starting at the run's `error_line_position`:
// its length, the bytes written to `out`.
constexpr int diagnostic_line_limit = 80;
int diagnostic_line_text(char (&out)[diagnostic_line_limit]);
