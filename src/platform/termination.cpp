#include "platform/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

struct NamedSignal {
    int number;
    const char* name;
};

// The signals whose default action ends the process and that come from
// outside it. The faults of the program itself (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGTRAP, SIGSYS) are left to their default action: after
// one the program's state cannot be trusted to write a text or draw.
constexpr NamedSignal terminating_signals[] = {
    {SIGHUP, "SIGHUP"},       {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"}, {SIGTERM, "SIGTERM"},
    {SIGUSR1, "SIGUSR1"},     {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"}, {SIGVTALRM, "SIGVTALRM"},
    {SIGPROF, "SIGPROF"},     {SIGXCPU, "SIGXCPU"}, {SIGIO, "SIGIO"},     {SIGPWR, "SIGPWR"},
    {SIGSTKFLT, "SIGSTKFLT"},
};

// Signals the program sets to be ignored, given back to a child as found.
constexpr int ignored_signals[] = {SIGPIPE, SIGXFSZ};

constexpr int highest_signal = 64;
struct sigaction found_at_start[highest_signal + 1];
bool start_recorded[highest_signal + 1];

volatile sig_atomic_t noted_signal = 0;
int wake_read = -1;
int wake_write = -1;

void note_signal(int number) {
    const int saved_errno = errno;
    if (noted_signal == 0) noted_signal = number;
    const char byte = 1;
    // Never blocks: the pipe is non-blocking, and one byte is enough.
    if (write(wake_write, &byte, 1) < 0) {
    }
    errno = saved_errno;
}

// Calls `visit` for every terminating signal number.
template <typename Visit>
void for_each_terminating_signal(Visit visit) {
    for (const NamedSignal& named : terminating_signals) visit(named.number);
    for (int number = SIGRTMIN; number <= SIGRTMAX && number <= highest_signal; ++number) {
        visit(number);
    }
}

void record_start(int number) {
    if (number > highest_signal || start_recorded[number]) return;
    if (sigaction(number, nullptr, &found_at_start[number]) == 0) start_recorded[number] = true;
}

bool ignored_at_start(int number) {
    return start_recorded[number] && found_at_start[number].sa_handler == SIG_IGN;
}

}  // namespace

void termination_watch() {
    if (wake_read >= 0) return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    wake_read = ends[0];
    wake_write = ends[1];
    for_each_terminating_signal(record_start);
    for (int number : ignored_signals) record_start(number);

    struct sigaction action {};
    action.sa_handler = note_signal;
    // One handler at a time, so that the first signal stays the one noted.
    sigemptyset(&action.sa_mask);
    for_each_terminating_signal([&](int number) { sigaddset(&action.sa_mask, number); });
    action.sa_flags = 0;  // no restart: a blocking call ends at once
    for_each_terminating_signal([&](int number) {
        // A run started with a signal ignored (nohup, a background job) keeps ignoring it.
        if (!ignored_at_start(number)) sigaction(number, &action, nullptr);
    });
    signal(SIGPIPE, SIG_IGN);
}

int termination_signal() {
    return noted_signal;
}

int termination_descriptor() {
    return wake_read;
}

void termination_check() {
    if (noted_signal != 0) throw RunEnded{noted_signal};
}

const char* termination_signal_name(int signal_number) {
    for (const NamedSignal& named : terminating_signals) {
        if (named.number == signal_number) return named.name;
    }
    static char name[24];
    if (signal_number >= SIGRTMIN && signal_number <= SIGRTMAX) {
        const int above = signal_number - SIGRTMIN;
        if (above == 0) return "SIGRTMIN";
        std::snprintf(name, sizeof name, "SIGRTMIN+%d", above);
    } else {
        std::snprintf(name, sizeof name, "signal %d", signal_number);
    }
    return name;
}

void termination_restore_for_child() {
    for (int number = 1; number <= highest_signal; ++number) {
        if (start_recorded[number]) sigaction(number, &found_at_start[number], nullptr);
    }
}

void termination_end(int signal_number) {
    signal(signal_number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
    // Not reached for a terminating signal; the shell's status for it otherwise.
    _exit(128 + signal_number);
}
