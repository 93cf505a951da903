// The status row conventions shared by every command outside the editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A command's title at column 1 of the cursor's row, cursor hidden, row ended.
void show_command_title(const char* title);
// "IN PROGRESS..." at column 1 of the cursor's row, cursor hidden, row not ended.
void show_in_progress();
// 20 blanks from column 1, cursor back to column 1.
void clear_status_line();
// The failure tone: 2000 Hz for 2 clock ticks.
void error_beep();
// The result row: a command's outcome at column 1 of the cursor's row, and
// the row ended. A failure sounds the failure tone first. Neither blanks the
// row: a result that replaces "IN PROGRESS..." follows clear_status_line().
void show_result(std::string_view message);
void show_failure(std::string_view message);
// A number as a report prints it: a sign place, the digits, a blank.
std::string report_number(uint32_t value);
// Confirmations wait for a key without echo: reads keys until Enter, or
// until Enter or ESC (returning which).
void wait_for_enter();
uint8_t wait_for_enter_or_escape();
