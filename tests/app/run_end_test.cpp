// The end of a run by a signal or the loss of the terminal: a text changed
// since it was loaded, saved or made new goes, byte for byte, to a new
// recovery file beside it (never over a file), and the line on standard
// error names it.
#include "app/run_end.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "session.h"

namespace {

struct RecoveryCase {
    const char* what;
    Keys keys;
    RecoveryOutcome outcome;
    const char* recovery_name;  // for `written`
    const char* recovered;      // the bytes expected, or nullptr for the store's
};

TEST(RecoveryFile, AChangedTextIsKeptBesideItsSource) {
    const RecoveryCase cases[] = {
        {"loaded and unchanged", Keys{}.type("LTEST").enter(), RecoveryOutcome::unchanged, "",
         nullptr},
        {"changed in the editor", Keys{}.type("LTEST").enter().type("EX").escape(),
         RecoveryOutcome::written, "TEST.SRC.RECOVERED", "XLINE 1\r\nLINE 2\r\n"},
        {"typing still on the editor's cursor line", Keys{}.type("LTEST").enter().type("EXY"),
         RecoveryOutcome::written, "TEST.SRC.RECOVERED", "XYLINE 1\r\nLINE 2\r\n"},
        {"changed, then saved", Keys{}.type("LTEST").enter().type("EX").escape().type("S").enter(),
         RecoveryOutcome::unchanged, "", nullptr},
        {"typed without a name", Keys{}.type("ENEW").escape(), RecoveryOutcome::written,
         "UNNAMED.SRC.RECOVERED", nullptr},
        {"made new and left empty", Keys{}.type("LTEST").enter().type("CFRESH").enter(),
         RecoveryOutcome::unchanged, "", nullptr},
    };
    for (const RecoveryCase& c : cases) {
        SCOPED_TRACE(c.what);
        SessionDir dir;
        dir.write_file("TEST.SRC", "LINE 1\r\nLINE 2\r\n");
        run_session(c.keys);
        const Recovery recovery = keep_text_at_end();
        EXPECT_EQ(recovery.outcome, c.outcome);
        if (c.outcome != RecoveryOutcome::written) {
            for (const char* name : {"TEST.SRC.RECOVERED", "UNNAMED.SRC.RECOVERED"}) {
                EXPECT_FALSE(dir.exists(name)) << name;
            }
            continue;
        }
        EXPECT_EQ(recovery.host_path, dir.host_path(c.recovery_name));
        EXPECT_EQ(dir.read_file(c.recovery_name),
                  c.recovered != nullptr ? std::string(c.recovered) : source_text());
        // The user's text, for the user alone.
        struct stat info {};
        ASSERT_EQ(stat(dir.host_path(c.recovery_name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(dir.read_file("TEST.SRC"), "LINE 1\r\nLINE 2\r\n");
    }
}

TEST(RecoveryFile, ATakenNameIsNeverWrittenOver) {
    SessionDir dir;
    dir.write_file("TEST.SRC", "LINE 1\r\n");
    dir.write_file("TEST.SRC.RECOVERED", "an older recovery");
    // A link that names nothing yet is a taken name too: it is not followed.
    std::filesystem::create_symlink("elsewhere", dir.host_path("TEST.SRC.RECOVERED.1"));
    run_session(Keys{}.type("LTEST").enter().type("EX").escape());
    const Recovery recovery = keep_text_at_end();
    EXPECT_EQ(recovery.outcome, RecoveryOutcome::written);
    EXPECT_EQ(recovery.host_path, dir.host_path("TEST.SRC.RECOVERED.2"));
    EXPECT_EQ(dir.read_file("TEST.SRC.RECOVERED.2"), "XLINE 1\r\n");
    EXPECT_EQ(dir.read_file("TEST.SRC.RECOVERED"), "an older recovery");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.host_path("TEST.SRC.RECOVERED.1")));
    EXPECT_FALSE(dir.exists("elsewhere"));
}

TEST(RecoveryFile, AFailureIsSaidAndLeavesNoPartOfTheText) {
    struct Case {
        FileOperation operation;
        int error_number;
        const char* reason;
    };
    const Case cases[] = {
        {FileOperation::create, ENOSPC, "the disc is full"},
        {FileOperation::write, EIO, "write error"},
        {FileOperation::write, ENOSPC, "the disc is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        SessionDir dir;
        dir.write_file("TEST.SRC", "LINE 1\r\n");
        run_session(Keys{}.type("LTEST").enter().type("EX").escape());
        file_fail_next(c.operation, c.error_number, "RECOVERED");
        const Recovery recovery = keep_text_at_end();
        file_clear_faults();
        EXPECT_EQ(recovery.outcome, RecoveryOutcome::failed);
        EXPECT_EQ(recovery.reason, c.reason);
        EXPECT_EQ(recovery.host_path, dir.host_path("TEST.SRC.RECOVERED"));
        EXPECT_FALSE(dir.exists("TEST.SRC.RECOVERED"));
    }
}

TEST(RunEnd, TheLineSaysWhyAndWhereTheTextIs) {
    struct Case {
        int signal_number;
        Recovery recovery;
        const char* line;
    };
    const Case cases[] = {
        {SIGTERM,
         {RecoveryOutcome::written, "/w/T.SRC.RECOVERED", ""},
         "quillmor: ended by SIGTERM; the changed text is in /w/T.SRC.RECOVERED\n"},
        {SIGHUP, {RecoveryOutcome::unchanged, "", ""}, "quillmor: the terminal hung up\n"},
        {0,
         {RecoveryOutcome::failed, "/w/T.SRC.RECOVERED", "access denied"},
         "quillmor: the terminal's input has ended; the changed text could not be kept in "
         "/w/T.SRC.RECOVERED (access denied)\n"},
        {SIGQUIT, {RecoveryOutcome::unchanged, "", ""}, "quillmor: ended by SIGQUIT\n"},
        {SIGRTMIN + 2, {RecoveryOutcome::unchanged, "", ""}, "quillmor: ended by SIGRTMIN+2\n"},
        {SIGRTMIN, {RecoveryOutcome::unchanged, "", ""}, "quillmor: ended by SIGRTMIN\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(end_of_run_line(RunEnded{c.signal_number}, c.recovery), c.line);
    }
}

TEST(RunEnd, AHangUpSentByAProcessIsNamedSo) {
    const Recovery none{RecoveryOutcome::unchanged, "", ""};
    EXPECT_EQ(end_of_run_line(RunEnded{SIGHUP, false, 4321}, none),
              "quillmor: ended by SIGHUP from process 4321\n");
    EXPECT_EQ(end_of_run_line(RunEnded{SIGHUP, false, 0}, none), "quillmor: the terminal hung up\n");
}

}  // namespace
