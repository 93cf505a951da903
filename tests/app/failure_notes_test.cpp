// A failure whose screen message is short (" SERIAL LINK ERROR", " UNABLE
// TO OPEN FILE") is noted with its reason, once however often it happens,
// for the line on standard error after the run.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/run_notes.h"
#include "platform/files.h"
#include "session.h"

namespace {

TEST(FailureNotes, ATargetThatCannotOpenItsDeviceSaysWhy) {
    SessionDir dir;
    const std::string device = dir.host_path("no-such-tty");
    setenv("QUILLMOR_COM1", device.c_str(), 1);
    run_session(Keys{}.type("T").pause(200).type("T").pause(200));
    unsetenv("QUILLMOR_COM1");
    EXPECT_GT(last_row_equal(" UNAVAILABLE COM1 UNIT"), 0) << screen_dump();
    EXPECT_EQ(run_notes_text(run_notes()),
              "quillmor: COM1 (" + device + "): no such device; quillmor --check says more\n");
}

TEST(FailureNotes, ASaveThatFailsSaysWhy) {
    struct Case {
        int error_number;
        const char* reason;
    };
    const Case cases[] = {
        {EACCES, "permission denied (the file or its directory is not writable by you)"},
        {EROFS, "the directory takes no new file (read-only, or missing)"},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        dir.write_file("TEST.SRC", "LINE 1\r\n");
        file_fail_next(FileOperation::create, c.error_number, "TEST.SRC");
        run_session(Keys{}.type("LTEST").enter().type("S").enter());
        file_clear_faults();
        EXPECT_EQ(run_notes_text(run_notes()), "quillmor: SAVE TEST.SRC (" +
                                                   dir.host_path("TEST.SRC") + "): " + c.reason +
                                                   "; quillmor --check says more\n");
    }
}

TEST(FailureNotes, LoadAndKillSayWhy) {
    struct Case {
        const char* what;
        FileOperation operation;
        Keys keys;
        const char* note;  // after "quillmor: "; $D the directory
    };
    const Case cases[] = {
        {"LOAD", FileOperation::open, Keys{}.type("LTEST").enter(),
         "LOAD TEST.SRC ($D/TEST.SRC): the file cannot be opened (is it readable by you?)"},
        {"KILL", FileOperation::remove, Keys{}.type("KTEST").enter().enter(),
         "KILL TEST.SRC ($D/TEST.SRC): the file or its directory is not writable by you"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionDir dir;
        dir.write_file("TEST.SRC", "LINE 1\r\n");
        file_fail_next(c.operation, EACCES, "TEST.SRC");
        run_session(c.keys);
        file_clear_faults();
        std::string note = c.note;
        note.replace(note.find("$D"), 2, dir.path());
        EXPECT_EQ(run_notes_text(run_notes()),
                  "quillmor: " + note + "; quillmor --check says more\n");
    }
}

}  // namespace
