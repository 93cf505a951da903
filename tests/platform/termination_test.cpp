// The terminating signals' handler, each case in a child process of its own
// (the handlers are process-wide): a signal is noted, wakes a poll, ends the
// run at the next check, and the end re-raises it with its default action.
#include "platform/termination.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

// Exits with 0 when `signal_number`, raised after termination_watch, is
// noted and makes the descriptor readable and termination_check throw.
[[noreturn]] void noted_and_woken(int signal_number) {
    termination_watch();
    if (termination_signal() != 0) _exit(10);
    raise(signal_number);
    if (termination_signal() != signal_number) _exit(11);
    pollfd wake{termination_descriptor(), POLLIN, 0};
    if (poll(&wake, 1, 0) != 1) _exit(12);
    try {
        termination_check();
    } catch (const RunEnded& ended) {
        _exit(ended.signal_number == signal_number ? 0 : 13);
    }
    _exit(14);
}

TEST(Termination, EachTerminatingSignalIsNotedAndWakesThePoll) {
    for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                              SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPWR, SIGRTMIN, SIGRTMAX}) {
        SCOPED_TRACE(signal_number);
        EXPECT_EXIT(noted_and_woken(signal_number), testing::ExitedWithCode(0), "");
    }
}

TEST(Termination, TheFirstSignalStaysTheOneNoted) {
    EXPECT_EXIT(
        {
            termination_watch();
            raise(SIGUSR1);
            raise(SIGTERM);
            _exit(termination_signal() == SIGUSR1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Termination, TheEndIsTheSignalsOwn) {
    for (int signal_number : {SIGTERM, SIGUSR1, SIGHUP}) {
        EXPECT_EXIT(
            {
                termination_watch();
                raise(signal_number);
                termination_end(termination_signal());
            },
            testing::KilledBySignal(signal_number), "");
    }
}

TEST(Termination, ASignalIgnoredAtTheStartStaysIgnored) {
    EXPECT_EXIT(
        {
            signal(SIGUSR2, SIG_IGN);
            termination_watch();
            raise(SIGUSR2);
            _exit(termination_signal() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Termination, APipeWithoutReaderFailsTheWriteInsteadOfEndingTheRun) {
    EXPECT_EXIT(
        {
            termination_watch();
            int ends[2];
            if (pipe(ends) != 0) _exit(2);
            close(ends[0]);
            const char byte = 'x';
            const bool refused = write(ends[1], &byte, 1) < 0 && errno == EPIPE;
            _exit(refused && termination_signal() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Whether the signal's action is the default one.
bool at_default(int signal_number) {
    struct sigaction action {};
    sigaction(signal_number, nullptr, &action);
    return action.sa_handler == SIG_DFL;
}

TEST(Termination, AChildGetsTheSignalsAsTheProgramFoundThem) {
    EXPECT_EXIT(
        {
            termination_watch();
            signal(SIGXFSZ, SIG_IGN);  // as the file layer sets it
            termination_restore_for_child();
            const bool restored = at_default(SIGPIPE) && at_default(SIGXFSZ) && at_default(SIGTERM);
            _exit(restored ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

[[noreturn]] void write_past_the_file_size_limit() {
    termination_watch();
    rlimit small;
    small.rlim_cur = 16;
    small.rlim_max = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    std::FILE* file = std::tmpfile();
    if (file == nullptr) _exit(2);
    const char bytes[64] = {};
    const ssize_t written = write(fileno(file), bytes, sizeof bytes);
    const ssize_t beyond = write(fileno(file), bytes, sizeof bytes);
    _exit(written == 16 && beyond < 0 && errno == EFBIG ? 0 : 1);
}

TEST(Termination, AFileSizeLimitFailsTheWriteFromTheStart) {
    EXPECT_EXIT(write_past_the_file_size_limit(), testing::ExitedWithCode(0), "");
}

// Who sent a signal: a process (its id), or the system (0).
TEST(Termination, TheSenderOfTheSignalIsNoted) {
    EXPECT_EXIT(
        {
            termination_watch();
            kill(getpid(), SIGHUP);
            try {
                termination_check();
            } catch (const RunEnded& ended) {
                _exit(ended.sender == getpid() && termination_sender() == getpid() ? 0 : 1);
            }
            _exit(2);
        },
        testing::ExitedWithCode(0), "");
}

[[noreturn]] void continue_once() {
    termination_watch();
    raise(SIGCONT);
    pollfd wake{termination_descriptor(), POLLIN, 0};
    if (poll(&wake, 1, 0) != 1) _exit(1);
    errno = EINTR;
    termination_check();  // does not throw, and empties the descriptor
    if (errno != EINTR) _exit(2);
    if (poll(&wake, 1, 0) != 0) _exit(3);
    if (!termination_take_continued() || termination_take_continued()) _exit(4);
    _exit(termination_signal() == 0 ? 0 : 5);
}

TEST(Termination, AContinueWakesTheWaitsOnceWithoutEndingTheRun) {
    EXPECT_EXIT(continue_once(), testing::ExitedWithCode(0), "");
}

TEST(Termination, AFaultEndsByItsOwnSignalWithOneLine) {
    for (int signal_number : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) {
        SCOPED_TRACE(signal_number);
        EXPECT_EXIT(
            {
                termination_watch_faults("prog");
                raise(signal_number);
                _exit(0);
            },
            testing::KilledBySignal(signal_number), "^prog: ended by SIG[A-Z]+, a fault in the program");
    }
}

}  // namespace
