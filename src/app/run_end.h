// The end of a run by a terminating signal or the loss of the terminal: the
// text is kept, and one line on standard error says why the run ended and
// where the text went.
#pragma once

#include <string>

#include "files/recovery_file.h"
#include "platform/termination.h"

// Takes what the editor's cursor line holds into the text, then writes the
// text to a recovery file when it changed since it was loaded or saved.
Recovery keep_text_at_end();
// The line for standard error, newline included: "quillmor: ended by
// SIGTERM", "quillmor: the terminal hung up" (SIGHUP), "quillmor: the
// terminal's input has ended" (signal 0) or, when the user left the request
// to enlarge the terminal, the sizes found and needed; then where the
// changed text is.
std::string end_of_run_line(const RunEnded& ended, const Recovery& recovery);
