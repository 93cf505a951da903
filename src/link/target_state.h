// The target link's state kept between connections, shared with EXEC and
// the ASM monitor.
#pragma once

#include <string>

extern bool exec_mode;            // the execution script is being played (set by EXEC only)
extern std::string capture_text;  // up to 3 characters the unit sent after "[P]=" (and,
                                  // during EXEC, after "7FE " or "7FF "): its program counter
constexpr size_t capture_length = 3;
