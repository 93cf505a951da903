// The signals that end the program: SIGHUP, SIGINT, SIGQUIT, SIGTERM,
// SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPWR,
// SIGSTKFLT and the real-time signals. The handler only notes the first one
// and makes a pipe readable; the waits (the key wait, the serial line's
// waits, the DOS shell's wait) watch that pipe and throw RunEnded, so that
// the run ends between two steps, never inside one (a SAVE under way
// finishes first). The program then gives back the serial port and the
// terminal, keeps a changed text, and ends by the same signal.
//
// SIGPIPE is ignored: the program's own output is a terminal, so the signal
// could only come from a write to a printer's pipe, and that write then
// fails (EPIPE) and is reported as the printer's error. SIGXFSZ is ignored
// from the start: a file-size limit makes a write fail short (a full disc).
//
// SIGCONT (a stopped program continued) is noted and wakes the waits; the
// terminal backend takes the terminal back at its next refresh.
//
// The faults of the program itself (SIGABRT, SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGTRAP, SIGSYS) give the terminal its modes back and undo the
// program's sequences with write(2) only, write one line on standard error,
// and end by the signal's default action (a core dump where one is made).
// The text in memory is not kept: after a fault it cannot be trusted.
#pragma once

// Thrown at a waiting point once a terminating signal was noted, and by the
// key reader when the terminal's input has ended (signal_number 0).
struct RunEnded {
    int signal_number;
    // The user left the request to enlarge a terminal too small to run in.
    bool left_too_small = false;
    // The process that sent the signal (kill), or 0: the system (a terminal's
    // hang-up), or no signal.
    int sender = 0;
};

// Installs the handler for every terminating signal that is not ignored at
// the start (nohup, a background job) and ignores SIGPIPE. Handled signals do
// not restart system calls: a blocking call ends at once with EINTR.
void termination_watch();
// The first terminating signal noted, or 0.
int termination_signal();
// The process that sent the signal noted (kill), or 0 when the system sent
// it (a terminal's hang-up) or none was noted.
int termination_sender();
// Whether the program was continued after a stop since the last call.
bool termination_take_continued();
// Arms the handler of the program's faults; its line on standard error
// starts with `program_name` (a string that lives for the whole run).
void termination_watch_faults(const char* program_name);
// The terminal the fault handler gives back, with its modes now (call
// before changing them), and the bytes that undo the program's settings.
void termination_fault_terminal(int descriptor);
void termination_fault_reset(const char* reset_sequence);
// Readable once a terminating signal was noted, for poll(); -1 before
// termination_watch.
int termination_descriptor();
// Throws RunEnded when a terminating signal was noted. Empties the wake
// descriptor of what only woke the waits (a SIGCONT).
void termination_check();
// Empties the wake descriptor, for a wait that acts on termination_signal()
// itself; call it before reading termination_signal().
void termination_drain();
// "SIGTERM", "SIGRTMIN+2"; "signal N" for any other.
const char* termination_signal_name(int signal_number);
// In a child process before exec: every signal back to what the program
// found at the start (handled ones are reset by exec anyway; the ignored
// SIGPIPE and SIGXFSZ are not).
void termination_restore_for_child();
// Ends the process by the signal with its default action: the status and,
// for SIGQUIT, the core dump that the signal itself gives.
[[noreturn]] void termination_end(int signal_number);
