// Runs the host's command interpreter for the DOS shell command.
#pragma once

// Starts $COMSPEC, else $SHELL, else /bin/sh, with the terminal in its normal
// mode, and waits until it ends. A shell that cannot start is ignored.
void run_command_interpreter();
