// The printer device: which printer a name stands for, the parallel port
// status, and device nodes and files as printers, directly and through
// PRINT ASM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/lp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "print_support.h"
#include "printer/printer.h"
#include "platform/termination.h"
#include "printer/printer_backend.h"
#include "printer/printer_limits.h"
#include "session.h"

namespace {

TEST(PrinterDevice, NamesMapThroughTheirVariable) {
    struct Case {
        const char* printer_name;
        const char* variable;
        const char* value;  // nullptr: unset
        PrinterKind kind;
        const char* where;
    };
    const Case cases[] = {
        {"LPT1", "LPT1", nullptr, PrinterKind::cups_queue, ""},
        {"LPT1", "LPT1", "", PrinterKind::cups_queue, ""},
        {"LPT2", "LPT2", "cups:OFFICE", PrinterKind::cups_queue, "OFFICE"},
        {"LPT1", "LPT1", "cups:", PrinterKind::cups_queue, ""},
        {"lpt4", "LPT4", "/dev/null", PrinterKind::device, "/dev/null"},
        {"PRN", "PRN", "listing.prn", PrinterKind::file, "listing.prn"},
        {"LPT3", "LPT3", "/nonexistent/out", PrinterKind::file, "/nonexistent/out"},
        {"LPT1", "LPT1", "CUPS:OFFICE", PrinterKind::file, "CUPS:OFFICE"},
    };
    for (const Case& c : cases) {
        PrinterVariable setting(c.variable, c.value);
        const PrinterTarget target = printer_target_of(c.printer_name);
        EXPECT_EQ(target.kind, c.kind) << c.printer_name << " " << (c.value ? c.value : "unset");
        EXPECT_EQ(target.where, c.where) << c.printer_name;
    }
}

TEST(PrinterDevice, ParallelPortStatusSaysReady) {
    constexpr int ready = LP_PBUSY | LP_PSELECD | LP_PERRORP;
    struct Case {
        int status;
        bool reports_busy;
        bool expected;
        const char* what;
    };
    const Case cases[] = {
        {ready, true, true, "selected, not busy, paper in, no error"},
        {ready | LP_PACK, true, true, "acknowledge is not read"},
        {ready & ~LP_PBUSY, true, false, "busy"},
        {ready | LP_POUTPA, true, false, "out of paper"},
        {ready & ~LP_PSELECD, true, false, "off line"},
        {ready & ~LP_PERRORP, true, false, "error"},
        {0, true, false, "switched off"},
        {ready & ~LP_PBUSY, false, true, "USB: no busy bit"},
        {(ready & ~LP_PBUSY) | LP_POUTPA, false, false, "USB: out of paper"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lp_status_ready(c.status, c.reports_busy), c.expected) << c.what;
    }
}

TEST(PrinterDevice, SinkAcceptsAllOrReportsTheFailure) {
    SessionDir dir;
    struct Case {
        std::string setting;
        bool ready;
        bool opens;
        bool written;
    };
    const Case cases[] = {
        {"/dev/null", true, true, true},
        {"/dev/full", true, true, false},  // no status query; every write fails
        {dir.host_path("out.prn"), true, true, true},
        {dir.host_path("missing/out.prn"), false, false, false},
        {dir.path(), true, false, false},  // a directory is no file to append to
    };
    const uint8_t bytes[] = {'A', '\r', '\n'};
    for (const Case& c : cases) {
        PrinterVariable setting("LPT1", c.setting.c_str());
        EXPECT_EQ(printer_ready("LPT1"), c.ready) << c.setting;
        const bool opened = printer_open("LPT1", "TEST.ASM");
        EXPECT_EQ(opened, c.opens) << c.setting;
        EXPECT_EQ(printer_write(bytes, sizeof bytes), c.written) << c.setting;
        // A failed write stays failed: nothing after it counts as printed.
        EXPECT_EQ(printer_write(bytes, sizeof bytes), c.written) << c.setting;
        EXPECT_EQ(printer_close(), c.written) << c.setting;
        EXPECT_FALSE(printer_close()) << c.setting;  // nothing is left open
    }
    EXPECT_EQ(dir.read_file("out.prn"), "A\r\nA\r\n");
}

TEST(PrinterDevice, OnePrintOpenAtATime) {
    SessionDir dir;
    PrinterVariable setting("LPT1", dir.host_path("out.prn").c_str());
    ASSERT_TRUE(printer_open("LPT1", "TEST.ASM"));
    EXPECT_FALSE(printer_open("LPT1", "TEST.ASM"));
    EXPECT_TRUE(printer_close());
}

// PRINT ASM, C on a printer that fails: the error row, the beep, no PRINTED.
void expect_error_on_lpt1(const std::string& setting) {
    SessionDir dir;
    PrinterVariable printer("LPT1", setting.c_str());
    dir.write_file("TEST.SRC", print_test_program);
    run_session(load_and_assemble().type("PC"));
    EXPECT_GT(last_row_equal(" ERROR ON LPT1"), 0) << setting << "\n" << screen_dump();
    EXPECT_EQ(last_row_equal(" TEST.ASM PRINTED"), 0) << setting;
    EXPECT_EQ(error_beep_count(), 1) << setting;
}

TEST(PrinterDevice, FailingDevicesAndFilesGiveErrorOn) {
    expect_error_on_lpt1("/dev/full");                       // the write fails
    expect_error_on_lpt1("/nonexistent-directory/out.prn");  // no directory for the file
    expect_error_on_lpt1("/");                               // a directory, not a file
}

TEST(PrinterDevice, DeviceThatCannotBeOpenedGivesErrorOn) {
    // A device node of a major number that no driver serves (240 is kept for
    // local use): it exists, but does not open.
    SessionDir dir;
    const std::string node = dir.host_path("lp9");
    if (mknod(node.c_str(), S_IFCHR | 0666, makedev(240, 0)) != 0) {
        GTEST_SKIP() << "mknod needs root (CAP_MKNOD): " << strerror(errno);
    }
    expect_error_on_lpt1(node);
}

TEST(PrinterDevice, DevicePrintsTheListing) {
    SessionDir dir;
    PrinterVariable printer("LPT1", "/dev/null");
    dir.write_file("TEST.SRC", print_test_program);
    run_session(load_and_assemble().type("PC"));
    EXPECT_GT(last_row_equal(" TEST.ASM PRINTED"), 0) << screen_dump();
    EXPECT_EQ(error_beep_count(), 0);
}

// Printers that take nothing: each runs in a child that must end well
// within its watchdog, with a short stall limit.
constexpr int watchdog_seconds = 30;
constexpr uint32_t test_stall_milliseconds = 300;
// More than a pipe or a pseudo-terminal holds unread.
constexpr size_t big_print = 1 << 20;

// Opens, writes `count` bytes and closes: 0 when the print succeeded, 1
// when it failed.
int print_bytes(size_t count) {
    const std::vector<uint8_t> bytes(count, 'x');
    bool sent = printer_open("LPT1", "TEST.ASM");
    sent = printer_write(bytes.data(), static_cast<uint32_t>(bytes.size())) && sent;
    return printer_close() && sent ? 0 : 1;
}

// The PRINT ASM session of expect_error_on_lpt1, as an exit status: 0 when
// it failed with " ERROR ON LPT1" and one beep.
int print_asm_fails() {
    SessionDir dir;
    dir.write_file("TEST.SRC", print_test_program);
    run_session(load_and_assemble().type("PC"));
    return last_row_equal(" ERROR ON LPT1") > 0 && last_row_equal(" TEST.ASM PRINTED") == 0 &&
                   error_beep_count() == 1
               ? 0
               : 1;
}

struct Fifo {
    Fifo() : path(dir.host_path("printer.fifo")) { mkfifo(path.c_str(), 0600); }
    SessionDir dir;
    std::string path;
};

TEST(PrinterDevice, AFifoWithoutAReaderIsAnError) {
    Fifo fifo;
    PrinterVariable printer("LPT1", fifo.path.c_str());
    const int status = status_within(watchdog_seconds, [] {
        printer_set_stall_limit(test_stall_milliseconds);
        return print_asm_fails();
    });
    EXPECT_EQ(status, 0) << "-1: the print hung or the program died";
}

TEST(PrinterDevice, APseudoTerminalNobodyReadsIsAnError) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    PrinterVariable printer("LPT1", ptsname(master));
    // The device opens and takes what its buffer holds, then nothing.
    EXPECT_EQ(status_within(watchdog_seconds,
                            [] {
                                printer_set_stall_limit(test_stall_milliseconds);
                                return printer_ready("LPT1") ? print_bytes(big_print) : 2;
                            }),
              1);
    close(master);
}

// A reader of the FIFO that takes `limit` bytes (or all), slowly, then
// closes it; how many it took.
size_t read_fifo(const std::string& path, size_t limit) {
    const int fd = open(path.c_str(), O_RDONLY);
    size_t taken = 0;
    char buffer[4096];
    while (taken < limit) {
        const ssize_t got = read(fd, buffer, std::min(sizeof buffer, limit - taken));
        if (got <= 0) break;
        taken += static_cast<size_t>(got);
        if (taken % (64 * 1024) < sizeof buffer) poll(nullptr, 0, 5);
    }
    close(fd);
    return taken;
}

TEST(PrinterDevice, AFifoReaderGetsEveryByteOrFailsThePrint) {
    struct Case {
        const char* name;
        size_t reader_takes;
        int status;  // of the print: 0 printed, 1 failed
    };
    const Case cases[] = {
        {"a reader that takes it all", SIZE_MAX, 0},
        // The program lives on: a write to a FIFO nobody reads raises SIGPIPE.
        {"a reader that goes away", 1000, 1},
    };
    for (const Case& c : cases) {
        Fifo fifo;
        PrinterVariable printer("LPT1", fifo.path.c_str());
        const std::string path = fifo.path;
        const size_t reader_takes = c.reader_takes;
        const int status = status_within(watchdog_seconds, [path, reader_takes] {
            printer_set_stall_limit(5000);
            size_t taken = 0;
            std::thread reader([&] { taken = read_fifo(path, reader_takes); });
            const int printed = print_bytes(big_print);
            reader.join();
            if (printed == 0 && taken != big_print) return 3;
            return printed;
        });
        EXPECT_EQ(status, c.status) << c.name;
    }
}

// A reader of the FIFO that takes a page (what frees room in a pipe) every
// `pause_ms`, until `done`.
void trickle_fifo(const std::string& path, int pause_ms, const std::atomic<bool>& done) {
    const int fd = open(path.c_str(), O_RDONLY);
    char page[4096];
    while (!done && read(fd, page, sizeof page) > 0) poll(nullptr, 0, pause_ms);
    close(fd);
}

// A printer that keeps taking a byte now and then never trips the stall
// limit; the print's overall limit ends it.
TEST(PrinterLimits, APrinterThatTricklesFailsAtTheOverallLimit) {
    Fifo fifo;
    PrinterVariable printer("LPT1", fifo.path.c_str());
    const std::string path = fifo.path;
    const int status = status_within(watchdog_seconds, [path] {
        printer_set_stall_limit(test_stall_milliseconds);
        printer_set_overall_limit(400, 0);
        std::atomic<bool> done{false};
        std::thread reader([&] { trickle_fifo(path, 100, done); });
        const auto start = std::chrono::steady_clock::now();
        const int printed = print_bytes(big_print);
        const auto took = std::chrono::steady_clock::now() - start;
        done = true;
        reader.join();
        if (took > std::chrono::seconds(5)) return 3;
        return printed;
    });
    EXPECT_EQ(status, 1) << "-1: the print hung";
}

// A terminating signal ends every wait of a print at once: a FIFO that no
// reader opens, and a FIFO whose reader takes nothing.
TEST(PrinterLimits, ASignalEndsThePrintsWaitAtOnce) {
    struct Case {
        const char* name;
        bool reader;
    };
    const Case cases[] = {{"no reader", false}, {"a reader that reads nothing", true}};
    for (const Case& c : cases) {
        Fifo fifo;
        PrinterVariable printer("LPT1", fifo.path.c_str());
        const std::string path = fifo.path;
        const bool with_reader = c.reader;
        const int status = status_within(watchdog_seconds, [path, with_reader] {
            termination_watch();
            int reader = -1;
            if (with_reader) reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
            std::thread signaller([] {
                poll(nullptr, 0, 200);
                kill(getpid(), SIGTERM);
            });
            const auto start = std::chrono::steady_clock::now();
            const int printed = print_bytes(big_print);
            const auto took = std::chrono::steady_clock::now() - start;
            signaller.join();
            if (reader >= 0) close(reader);
            std::printf("the print ended %lld ms after its start, 200 ms after it the signal\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
            std::fflush(stdout);
            if (took > std::chrono::seconds(1) + std::chrono::milliseconds(200)) return 3;
            return printed == 1 && termination_signal() == SIGTERM ? 0 : 4;
        });
        EXPECT_EQ(status, 0) << c.name << ": 3 is a print that outlived the signal by over 1 s";
    }
}

}  // namespace
