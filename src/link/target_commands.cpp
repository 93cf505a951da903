#include "link/target_commands.h"

#include "core/products.h"
#include "core/status.h"
#include "link/link_state.h"
#include "link/target_terminal.h"
#include "platform/screen.h"

namespace {

// The link as this run has it, kept from one connection to the next.
Link run_link;

}  // namespace

void reset_target_link() {
    run_link = Link{};
}

const Link& current_link() {
    return run_link;
}

void target_command() {
    run_link.exec_mode = false;
    target_terminal(run_link);
}

void exec_command() {
    show_command_title("EXECUTION");
    if (products.object_length > 0) {
        run_link.exec_mode = true;
        target_terminal(run_link);
        run_link.exec_mode = false;
        return;
    }
    screen_show_cursor(false);
    show_failure(" NOTHING TO EXECUTE");
}
