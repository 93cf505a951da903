// Helpers for the target link's session tests: the simulated unit behind
// COM1 on the virtual clock, programs to assemble, and views of the screen.
#pragma once

#include <string>

#include "session.h"

constexpr uint8_t ctrl_b_key = 2;
// Time for the opening break and the unit's answer 0.3 s after it.
constexpr uint32_t answer_wait_ms = 1500;

// A program whose reset vector points at START; LOOP runs for ever.
extern const char looping_program[];

// Keys that load TEST.SRC (written with `text`) and assemble it.
Keys load_and_assemble(const SessionDir& dir, const std::string& text);
// The row number (1..25) of the last row that starts with `prefix`, or 0.
int last_row_starting(const std::string& prefix);
// Whether any row holds `text`.
bool screen_shows(const std::string& text);
// Whether the main menu stands at the bottom of what the screen shows,
// waiting for its key.
bool menu_waits();
