// The printer device: which printer a name stands for, the parallel port
// status, and device nodes and files as printers, directly and through
// PRINT ASM.
#include <gtest/gtest.h>
#include <linux/lp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/printer.h"
#include "platform/printer_backend.h"
#include "print_support.h"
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

}  // namespace
