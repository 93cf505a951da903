// Runs the host's command interpreter for the DOS shell command.
#pragma once

// The terminal the shell borrows: given back in its normal mode before the
// shell starts and taken again when it ends. The program attaches the
// terminal backend's procedures when it starts (as the keys and the bell are
// attached to the keyboard and the sound), so that running a shell does not
// depend on the terminal library. With none attached, as in a script
// session, the shell runs on the terminal as it is.
struct TerminalHandover {
    bool (*active)();   // whether the program holds the terminal now
    void (*release)();  // gives it back in its normal mode, the screen as the model shows it
                        // and the cursor where the model's is
    void (*take_back)();  // raw full-screen mode again, every cell drawn anew
};
void command_interpreter_attach_terminal(const TerminalHandover& terminal);

// Starts $COMSPEC, else $SHELL, else /bin/sh, with the terminal in its normal
// mode, and waits until it ends. A shell that cannot start is ignored. The
// shell's output starts where the model's cursor is: below the command's
// title, which tells the user how to return.
void run_command_interpreter();
