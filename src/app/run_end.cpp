#include "app/run_end.h"

#include <csignal>

#include "core/text_store.h"
#include "editor/editor_state.h"
#include "editor/text_update.h"
#include "platform/termination.h"
#include "terminal/terminal.h"

namespace {

std::string why_the_run_ended(const RunEnded& ended) {
    if (ended.left_too_small) return terminal_too_small_text();
    const int signal_number = ended.signal_number;
    if (signal_number == 0) return "the terminal's input has ended";
    // A hang-up from the terminal comes from the system; one sent by a
    // process (kill -HUP) is named as such.
    if (signal_number == SIGHUP && ended.sender == 0) return "the terminal hung up";
    if (signal_number == SIGHUP) {
        return std::string("ended by ") + termination_signal_name(signal_number) +
               " from process " + std::to_string(ended.sender);
    }
    return std::string("ended by ") + termination_signal_name(signal_number);
}

}  // namespace

Recovery keep_text_at_end() {
    // The run ended at a key wait, between two keys: the cursor line may
    // hold typing that is not yet in the text.
    if (editor.text == &source_buffer) commit_if_modified();
    return keep_changed_source();
}

std::string end_of_run_line(const RunEnded& ended, const Recovery& recovery) {
    std::string line = "quillmor: " + why_the_run_ended(ended);
    if (recovery.outcome == RecoveryOutcome::written) {
        line += "; the changed text is in " + recovery.host_path;
    } else if (recovery.outcome == RecoveryOutcome::failed) {
        line += "; the changed text could not be kept in " + recovery.host_path + " (" +
                recovery.reason + ")";
    }
    return line + '\n';
}
