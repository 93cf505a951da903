// Keeps a changed source text rather than lose it. Its bytes, exactly, go to
// a new file that is never written over, for the user alone.
//
// When the run ends by a signal or the loss of the terminal, the copy goes
// beside the source: NAME.SRC.RECOVERED (UNNAMED.SRC.RECOVERED for a text
// never named), or NAME.SRC.RECOVERED.1, .2, ... when that name is taken;
// where the source's directory takes no file, to the recovery place
// (platform/recovery_place.h).
//
// When QUIT, LOAD or CREATE gives up a changed text, the copy goes to the
// recovery place, as NAME.SRC.YYYYMMDD-HHMMSS.RECOVERED: a deliberate
// discard leaves the user's directories as they were, and the place keeps
// only the newest recovery_copies_kept copies. Without a place, the copy
// goes beside the source after all.
#pragma once

#include <string>

enum class RecoveryOutcome {
    unchanged,  // the text is as on disc: nothing written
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
// The name of a copy in the recovery place `place` made at `time_stamp`,
// the `attempt`-th of that second (0 first).
std::string recovery_copy_name(const std::string& place, const std::string& source_name,
                               const std::string& time_stamp, int attempt);
// Writes the source text to a recovery file beside the source when it
// changed since it was last loaded, saved or made new, for the end of a run.
Recovery keep_changed_source();
// Before QUIT, LOAD or CREATE replaces the text named `source_name`: writes
// it to the recovery place when it changed and differs from the file of
// that name on disc, and notes the copy (or the failure) for the line after
// the run.
Recovery keep_discarded_source(const std::string& source_name);
