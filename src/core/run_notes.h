// What the run tells the user on standard error once the terminal is given
// back: the recovery copies it made of changed texts, and each distinct
// failure with its reason. The screen keeps its own short messages; these
// lines say what the screen has no room for.
#pragma once

#include <string>
#include <vector>

struct RunNotes {
    std::vector<std::string> copies;  // host paths of the recovery copies made
    struct Failure {
        std::string what;    // "COM1 (/dev/ttyS0)", "SAVE of TEST.SRC"
        std::string reason;  // "permission denied"
    };
    std::vector<Failure> failures;  // each distinct pair once, in order
};

// Records a recovery copy of a changed text.
void note_recovery_copy(const std::string& host_path);
// Records a failure; one already recorded with the same words is not
// recorded again.
void note_failure(const std::string& what, const std::string& reason);
// The run's notes so far.
const RunNotes& run_notes();
// Forgets every note: a new run starts with none.
void forget_run_notes();
// The lines for standard error, each ending in a newline: one naming every
// copy ("quillmor: changed text kept in A, B"), then one per failure
// ("quillmor: COM1 (/dev/ttyS0): permission denied; quillmor --check says
// more"). Empty when there is nothing to say.
std::string run_notes_text(const RunNotes& notes);
