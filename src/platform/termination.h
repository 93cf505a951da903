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
// fails (EPIPE) and is reported as the printer's error.
#pragma once

// Thrown at a waiting point once a terminating signal was noted, and by the
// key reader when the terminal's input has ended (signal_number 0).
struct RunEnded {
    int signal_number;
    // The user left the request to enlarge a terminal too small to run in.
    bool left_too_small = false;
};

// Installs the handler for every terminating signal that is not ignored at
// the start (nohup, a background job) and ignores SIGPIPE. Handled signals do
// not restart system calls: a blocking call ends at once with EINTR.
void termination_watch();
// The first terminating signal noted, or 0.
int termination_signal();
// Readable once a terminating signal was noted, for poll(); -1 before
// termination_watch.
int termination_descriptor();
// Throws RunEnded when a terminating signal was noted.
void termination_check();
// "SIGTERM", "SIGRTMIN+2"; "signal N" for any other.
const char* termination_signal_name(int signal_number);
// In a child process before exec: every signal back to what the program
// found at the start (handled ones are reset by exec anyway; the ignored
// SIGPIPE and SIGXFSZ are not).
void termination_restore_for_child();
// Ends the process by the signal with its default action: the status and,
// for SIGQUIT, the core dump that the signal itself gives.
[[noreturn]] void termination_end(int signal_number);
