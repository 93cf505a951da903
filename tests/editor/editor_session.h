// Helpers for the editor's session tests: fixture texts, the keys that load
// a file and open the editor, and views of the store and the editor state.
#pragma once

#include <cstdint>
#include <string>

#include "session.h"

// "LINE 1\r\n" ... "LINE n\r\n".
std::string numbered_lines(int count, const std::string& prefix = "LINE ");
// The linear index of the start of line `line` (from 1) of `text`.
uint32_t line_start(const std::string& text, int line);
// The line number (from 1) of the editor's cursor line in the source store.
int cursor_line_number();

// Keys that LOAD TEST (or `name`) and open the editor on it.
Keys load_and_edit(const std::string& name = "TEST");
// Writes TEST.SRC with `text` and returns the keys that load and edit it.
Keys edit_text(const SessionDir& dir, const std::string& text);

// Key names for the scripts.
constexpr uint8_t ctrl_l = 12, ctrl_s = 19, ctrl_e = 5, ctrl_b = 2, ctrl_p = 16;
// Adds an extended key `times` times.
Keys& repeat(Keys& keys, uint8_t scan, int times);
