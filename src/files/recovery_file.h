// Keeps a changed source text when the run ends by a signal or the loss of
// the terminal: its bytes, exactly, go to a new file beside the source,
// NAME.SRC.RECOVERED (UNNAMED.SRC.RECOVERED for a text never named), or
// NAME.SRC.RECOVERED.1, .2, ... when that name is taken. No file is ever
// written over.
#pragma once

#include <string>

enum class RecoveryOutcome {
    unchanged,  // the text is as it was loaded or saved: nothing written
    written,    // the text is in `host_path`
    failed,     // the text could not be written; `host_path` is the name tried
};

struct Recovery {
    RecoveryOutcome outcome;
    std::string host_path;
    std::string reason;  // for a failure: what went wrong, in words
};

// The recovery file's DOS name for the source `source_name` in the
// directory prefix `directory`, the `attempt`-th (0 first).
std::string recovery_file_name(const std::string& directory, const std::string& source_name,
                               int attempt);
// Writes the source text to a recovery file when it changed since it was
// last loaded, saved or made new.
Recovery keep_changed_source();
