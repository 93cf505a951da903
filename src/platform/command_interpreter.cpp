#include "platform/command_interpreter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/terminal.h"

void run_command_interpreter(const char* banner) {
    const char* shell = std::getenv("COMSPEC");
    if (shell == nullptr || *shell == '\0') shell = std::getenv("SHELL");
    if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
    bool was_active = terminal_active();
    terminal_stop();
    // The terminal's own screen shows the shell; it starts below the banner.
    if (was_active && banner != nullptr) {
        std::fputs(banner, stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }
    pid_t child = fork();
    if (child == 0) {
        execl(shell, shell, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0) {
        int status;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (was_active) {
        terminal_start();
        terminal_redraw_all();
    }
}
