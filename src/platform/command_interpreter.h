// Runs the host's command interpreter for the DOS shell command.
#pragma once

// The terminal the shell borrows: given back in its normal mode before the
// shell starts and taken again when it ends. The program attaches the
// terminal backend's procedures when it starts (as the keys and the bell are
// attached to the keyboard and the sound), so that running a shell does not
// depend on the terminal library. With none attached, as in a script
// session, the shell runs on the terminal as it is, without the banner.
struct TerminalHandover {
    bool (*active)();     // whether the program holds the terminal now
    void (*release)();    // gives it back in its normal mode
    void (*take_back)();  // raw full-screen mode again, every cell drawn anew
};
void command_interpreter_attach_terminal(const TerminalHandover& terminal);

// Starts $COMSPEC, else $SHELL, else /bin/sh, with the terminal in its normal
// mode, and waits until it ends. A shell that cannot start is ignored.
// The banner is printed on the terminal first, so the user sees how to return.
void run_command_interpreter(const char* banner);
