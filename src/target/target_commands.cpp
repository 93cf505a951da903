#include "target/target_commands.h"

#include "core/products.h"
#include "core/status.h"
#include "platform/screen.h"
#include "target/link_state.h"
#include "target/target_state.h"
#include "target/target_terminal.h"

void reset_target_link() {
    link = LinkState{PendingKey{{0, 0}, 0}, no_byte, false, false, false};
    exec_mode = false;
    capture_text.clear();
}

void target_command() {
    exec_mode = false;
    target_terminal();
}

void exec_command() {
    show_command_title("EXECUTION");
    if (object_length > 0) {
        exec_mode = true;
        target_terminal();
        exec_mode = false;
        return;
    }
    screen_show_cursor(false);
    show_failure(" NOTHING TO EXECUTE");
}
