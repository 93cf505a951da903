#include "app/start_up.h"

#include "app/config_file.h"
#include "app/main_menu.h"
#include "base/ascii.h"
#include "core/run_records.h"
#include "core/shared_state.h"
#include "editor/editor_state.h"
#include "link/target_commands.h"
#include "platform/screen.h"

namespace {

// The command tail: a file name, a blank and "/S" or "/I" start a batch run.
void read_command_tail(const std::string& command_tail) {
    std::string tail = command_tail;
    const size_t first = tail.find_first_not_of(' ');
    tail = first == std::string::npos ? std::string() : tail.substr(first);
    if (tail.empty()) return;

    const std::string switch_text = tail.size() >= 2 ? tail.substr(tail.size() - 2) : tail;
    shared.batch_translation_kind = switch_text == "/I" ? 'I' : 'S';
    shared.batch_mode = true;
    std::string name = tail.size() >= 2 ? tail.substr(0, tail.size() - 2) : std::string();
    // The blank before the switch would be part of the name on this host.
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Names typed at the prompt are upper case; the batch name is made the same.
    for (char& c : name) c = ascii_upper(c);
    shared.batch_file_name = name;
}

// Every record of the run as a new run finds it: the shared ones, then the
// two subsystems' records kept from one command to the next.
void reset_run_state() {
    reset_run_records();
    reset_editor_state();
    reset_target_link();
}

}  // namespace

void start_up(const std::string& command_tail) {
    // The screen as a new run finds it: blank, the normal cursor shown.
    screen_reset();
    reset_run_state();
    read_configuration();
    screen_clear();
    shared.cursor_start_line = screen.cursor_start_line & 0x0F;
    shared.cursor_end_line = screen.cursor_end_line & 0x0F;
    read_command_tail(command_tail);
    screen_set_cursor(1, 1);
    main_menu();
}
