#include "platform/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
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
// outside it. The faults of the program itself have their own handler
// (fault_signals below).
constexpr NamedSignal terminating_signals[] = {
    {SIGHUP, "SIGHUP"},       {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"}, {SIGTERM, "SIGTERM"},
    {SIGUSR1, "SIGUSR1"},     {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"}, {SIGVTALRM, "SIGVTALRM"},
    {SIGPROF, "SIGPROF"},     {SIGXCPU, "SIGXCPU"}, {SIGIO, "SIGIO"},     {SIGPWR, "SIGPWR"},
    {SIGSTKFLT, "SIGSTKFLT"},
};

// Signals the program sets to be ignored, given back to a child as found.
constexpr int ignored_signals[] = {SIGPIPE, SIGXFSZ};

constexpr int highest_signal = 64;

// What the signal handlers note and the waits read: the signal that asks the
// run to end and who sent it, whether the process was continued after a
// stop, and the pipe whose byte wakes a wait in poll(). Beside them, how each
// signal was disposed when the program started, given back to a child. At
// namespace scope because an asynchronous signal handler can reach nothing
// else.
struct SignalState {
    struct sigaction found_at_start[highest_signal + 1];
    bool start_recorded[highest_signal + 1];
    volatile sig_atomic_t noted_signal = 0;
    // Who sent the signal noted: a process (kill, sigqueue: its id), or the
    // system itself (a terminal's hang-up, a timer): 0.
    volatile sig_atomic_t noted_sender = 0;
    volatile sig_atomic_t continued = 0;
    int wake_read = -1;
    int wake_write = -1;
};
SignalState signal_state;

void wake_the_waits() {
    const char byte = 1;
    // Never blocks: the pipe is non-blocking, and one byte is enough.
    if (write(signal_state.wake_write, &byte, 1) < 0) {
    }
}

void note_signal(int number, siginfo_t* info, void*) {
    const int saved_errno = errno;
    if (signal_state.noted_signal == 0) {
        // si_code above 0 is the kernel's own (SI_KERNEL for a hang-up);
        // SI_USER, SI_QUEUE and SI_TKILL are at or below 0.
        signal_state.noted_sender = info != nullptr && info->si_code <= 0 ? info->si_pid : 0;
        signal_state.noted_signal = number;
    }
    wake_the_waits();
    errno = saved_errno;
}

void note_continued(int) {
    const int saved_errno = errno;
    signal_state.continued = 1;
    wake_the_waits();
    errno = saved_errno;
}

// The faults of the program itself: its state cannot be trusted to write a
// text or to draw, so the handler does only what is safe in it (tcsetattr
// and write), then lets the signal's default action end the process.
struct FaultSignal {
    int number;
    const char* line;  // after the program's name
};
constexpr FaultSignal fault_signals[] = {
    {SIGABRT, ": ended by SIGABRT, a fault in the program; the text in memory is lost\n"},
    {SIGSEGV, ": ended by SIGSEGV, a fault in the program; the text in memory is lost\n"},
    {SIGBUS, ": ended by SIGBUS, a fault in the program; the text in memory is lost\n"},
    {SIGFPE, ": ended by SIGFPE, a fault in the program; the text in memory is lost\n"},
    {SIGILL, ": ended by SIGILL, a fault in the program; the text in memory is lost\n"},
    {SIGTRAP, ": ended by SIGTRAP, a fault in the program; the text in memory is lost\n"},
    {SIGSYS, ": ended by SIGSYS, a fault in the program; the text in memory is lost\n"},
};

// What the fault handler gives back: the terminal's modes as found, and
// the sequences that undo the program's (set before the handler is armed,
// then only read).
struct FaultRestore {
    const char* program_name = "";
    bool has_terminal = false;
    int terminal = -1;
    termios modes{};
    char reset[256] = {};
    size_t reset_length = 0;
    // The stack the fault handler runs on, so that a stack overflow still
    // gets its terminal back.
    alignas(16) char stack[65536];
};
FaultRestore fault_restore;

void write_all(int descriptor, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(descriptor, bytes, count);
        if (written <= 0) {
            if (written < 0 && errno == EINTR) continue;
            return;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
}

size_t text_length(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

void on_fault(int number) {
    if (fault_restore.has_terminal) {
        tcsetattr(fault_restore.terminal, TCSANOW, &fault_restore.modes);
        write_all(fault_restore.terminal, fault_restore.reset, fault_restore.reset_length);
    }
    for (const FaultSignal& fault : fault_signals) {
        if (fault.number != number) continue;
        write_all(STDERR_FILENO, fault_restore.program_name,
                  text_length(fault_restore.program_name));
        write_all(STDERR_FILENO, fault.line, text_length(fault.line));
    }
    // The handler was reset on entry (SA_RESETHAND): a fault of an
    // instruction happens again on return, a signal sent is raised again,
    // and the default action ends the process (with a core dump where the
    // system makes one).
    signal(number, SIG_DFL);
    raise(number);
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
    if (number > highest_signal || signal_state.start_recorded[number]) return;
    if (sigaction(number, nullptr, &signal_state.found_at_start[number]) == 0)
        signal_state.start_recorded[number] = true;
}

bool ignored_at_start(int number) {
    return signal_state.start_recorded[number] &&
           signal_state.found_at_start[number].sa_handler == SIG_IGN;
}

}  // namespace

void termination_watch() {
    if (signal_state.wake_read >= 0) return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    signal_state.wake_read = ends[0];
    signal_state.wake_write = ends[1];
    for_each_terminating_signal(record_start);
    for (int number : ignored_signals) record_start(number);

    struct sigaction action {};
    action.sa_sigaction = note_signal;
    // One handler at a time, so that the first signal stays the one noted.
    sigemptyset(&action.sa_mask);
    for_each_terminating_signal([&](int number) { sigaddset(&action.sa_mask, number); });
    action.sa_flags = SA_SIGINFO;  // no restart: a blocking call ends at once
    for_each_terminating_signal([&](int number) {
        // A run started with a signal ignored (nohup, a background job) keeps ignoring it.
        if (!ignored_at_start(number)) sigaction(number, &action, nullptr);
    });
    // A stopped program that is continued takes its terminal back at the
    // next wait (the shell may have set its own modes meanwhile).
    record_start(SIGCONT);
    struct sigaction continue_action {};
    continue_action.sa_handler = note_continued;
    sigemptyset(&continue_action.sa_mask);
    continue_action.sa_flags = 0;
    sigaction(SIGCONT, &continue_action, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // A file-size limit makes a write fail short, reported as a full disc,
    // instead of ending the program.
    signal(SIGXFSZ, SIG_IGN);
}

void termination_watch_faults(const char* program_name) {
    fault_restore.program_name = program_name;
    stack_t alternate{};
    alternate.ss_sp = fault_restore.stack;
    alternate.ss_size = sizeof fault_restore.stack;
    sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_handler = on_fault;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const FaultSignal& fault : fault_signals) {
        record_start(fault.number);
        sigaction(fault.number, &action, nullptr);
    }
}

void termination_fault_terminal(int descriptor) {
    fault_restore.has_terminal = tcgetattr(descriptor, &fault_restore.modes) == 0;
    fault_restore.terminal = descriptor;
}

void termination_fault_reset(const char* reset_sequence) {
    FaultRestore& restore = fault_restore;
    restore.reset_length = 0;
    for (size_t k = 0; reset_sequence[k] != '\0' && k + 1 < sizeof restore.reset; ++k) {
        restore.reset[restore.reset_length++] = reset_sequence[k];
    }
}

int termination_sender() {
    return signal_state.noted_sender;
}

bool termination_take_continued() {
    if (signal_state.continued == 0) return false;
    signal_state.continued = 0;
    return true;
}

int termination_signal() {
    return signal_state.noted_signal;
}

int termination_descriptor() {
    return signal_state.wake_read;
}

void termination_drain() {
    // errno stays as the caller's wait left it.
    const int saved_errno = errno;
    char bytes[64];
    while (signal_state.wake_read >= 0 && read(signal_state.wake_read, bytes, sizeof bytes) > 0) {
    }
    errno = saved_errno;
}

void termination_check() {
    // The pipe is emptied first: a signal that comes after this still
    // leaves its byte, so that the next wait wakes for it.
    termination_drain();
    if (signal_state.noted_signal != 0)
        throw RunEnded{signal_state.noted_signal, false, signal_state.noted_sender};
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
        if (signal_state.start_recorded[number])
            sigaction(number, &signal_state.found_at_start[number], nullptr);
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
