#include "core/run_notes.h"

namespace {

RunNotes notes_of_run;

}  // namespace

void note_recovery_copy(const std::string& host_path) {
    notes_of_run.copies.push_back(host_path);
}

void note_failure(const std::string& what, const std::string& reason) {
    for (const RunNotes::Failure& failure : notes_of_run.failures) {
        if (failure.what == what && failure.reason == reason) return;
    }
    notes_of_run.failures.push_back(RunNotes::Failure{what, reason});
}

const RunNotes& run_notes() {
    return notes_of_run;
}

void forget_run_notes() {
    notes_of_run = RunNotes{};
}

std::string run_notes_text(const RunNotes& notes) {
    std::string text;
    if (!notes.copies.empty()) {
        text += "quillmor: changed text kept in ";
        for (size_t k = 0; k < notes.copies.size(); ++k) {
            if (k > 0) text += ", ";
            text += notes.copies[k];
        }
        text += '\n';
    }
    for (const RunNotes::Failure& failure : notes.failures) {
        text +=
            "quillmor: " + failure.what + ": " + failure.reason + "; quillmor --check says more\n";
    }
    return text;
}
