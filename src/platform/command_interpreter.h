// Runs the host's command interpreter for the DOS shell command.
#pragma once

// Starts $COMSPEC, else $SHELL, else /bin/sh, with the terminal in its normal
// mode, and waits until it ends. A shell that cannot start is ignored.
// The banner is printed on the terminal first, so the user sees how to return.
void run_command_interpreter(const char* banner);
