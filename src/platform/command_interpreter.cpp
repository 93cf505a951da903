#include "platform/command_interpreter.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/termination.h"

namespace {

TerminalHandover handover{};

// While the shell runs, Ctrl-C and Ctrl-\ on the terminal are the shell's
// (as system() ignores SIGINT and SIGQUIT while its child runs), so that a
// program in the shell can be interrupted without ending this one.
struct KeyboardSignalsIgnored {
    struct sigaction interrupt;
    struct sigaction quit;
    KeyboardSignalsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &interrupt);
        sigaction(SIGQUIT, &ignore, &quit);
    }
    ~KeyboardSignalsIgnored() {
        sigaction(SIGINT, &interrupt, nullptr);
        sigaction(SIGQUIT, &quit, nullptr);
    }
    KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
    KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;
};

// Waits for the shell to end. Another terminating signal ends the wait (and
// then the run) at once; the shell goes on, as after system() its caller's end.
void wait_for_shell(pid_t child) {
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) termination_check();
}

}  // namespace

void command_interpreter_attach_terminal(const TerminalHandover& terminal) {
    handover = terminal;
}

void run_command_interpreter() {
    const char* shell = std::getenv("COMSPEC");
    if (shell == nullptr || *shell == '\0') shell = std::getenv("SHELL");
    if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
    const bool was_active = handover.active != nullptr && handover.active();
    if (was_active) handover.release();
    {
        KeyboardSignalsIgnored keyboard_signals;
        const pid_t child = fork();
        if (child == 0) {
            // The shell starts with the signals as this program found them.
            termination_restore_for_child();
            execl(shell, shell, static_cast<char*>(nullptr));
            _exit(127);
        }
        if (child > 0) wait_for_shell(child);
    }
    if (was_active) handover.take_back();
}
