// The end of a run by a terminating signal or the loss of the terminal: the
// text is kept, and one line on standard error says why the run ended and
// where the text went.
#pragma once

#include <string>

#include "files/recovery_file.h"

// Takes what the editor's cursor line holds into the text, then writes the
// text to a recovery file when it changed since it was loaded or saved.
Recovery keep_text_at_end();
// The line for standard error, newline included: "quillmor: ended by
// SIGTERM", "quillmor: the terminal hung up" (SIGHUP) or "quillmor: the
// terminal's input has ended" (signal 0), and where the changed text is.
std::string end_of_run_line(int signal_number, const Recovery& recovery);
