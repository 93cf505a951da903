// A changed text that QUIT, LOAD or CREATE gives up is kept, byte for byte,
// in the recovery place, without a question or a word on the screen; the
// line after the run names every copy. A text equal to the one on disc is
// never copied, and the place keeps only its newest copies.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/run_end.h"
#include "core/run_notes.h"
#include "platform/files.h"
#include "platform/recovery_place.h"
#include "session.h"

namespace {

struct DiscardCase {
    const char* what;
    Keys keys;
    const char* source_name;  // the name in the copy's name, or "" for no copy
    const char* kept;         // the copy's bytes
};

constexpr char original[] = "LINE 1\r\nLINE 2\r\n";

TEST(RecoveryCopies, AChangedTextGivenUpIsKeptInThePlace) {
    const DiscardCase cases[] = {
        {"QUIT after an edit", Keys{}.type("LTEST").enter().type("EX").escape().type("Q"),
         "TEST.SRC", "XLINE 1\r\nLINE 2\r\n"},
        {"QUIT with typing never named", Keys{}.type("ENEW").escape().type("Q"), "UNNAMED.SRC",
         "NEW\r\n"},
        {"LOAD over an edit",
         Keys{}.type("LTEST").enter().type("EX").escape().type("LOTHER").enter(), "TEST.SRC",
         "XLINE 1\r\nLINE 2\r\n"},
        {"CREATE over an edit",
         Keys{}.type("LTEST").enter().type("EX").escape().type("CFRESH").enter(), "TEST.SRC",
         "XLINE 1\r\nLINE 2\r\n"},
        {"a LOAD that fails keeps the text, QUIT copies it",
         Keys{}.type("LTEST").enter().type("EX").escape().type("LMISSING").enter().type("Q"),
         "TEST.SRC", "XLINE 1\r\nLINE 2\r\n"},
        {"QUIT unchanged", Keys{}.type("LTEST").enter().type("Q"), "", ""},
        {"QUIT after SAVE",
         Keys{}.type("LTEST").enter().type("EX").escape().type("S").enter().type("Q"), "", ""},
        {"an edit undone is no change",
         Keys{}.type("LTEST").enter().type("EX").key(8).escape().type("Q"), "", ""},
        {"LOAD over an unchanged text", Keys{}.type("LTEST").enter().type("LOTHER").enter(), "",
         ""},
        {"CREATE over a text made new", Keys{}.type("CONE").enter().type("CTWO").enter(), "", ""},
    };
    for (const DiscardCase& c : cases) {
        SCOPED_TRACE(c.what);
        SessionDir dir;
        dir.write_file("TEST.SRC", original);
        dir.write_file("OTHER.SRC", "OTHER\r\n");
        run_session(c.keys);
        const std::vector<std::string> copies = dir.recovery_copies();
        if (c.source_name[0] == 0) {
            EXPECT_TRUE(copies.empty()) << copies.front();
            EXPECT_EQ(run_notes_text(run_notes()), "");
            continue;
        }
        EXPECT_EQ(dir.read_file("TEST.SRC"), original);
        ASSERT_EQ(copies.size(), 1u);
        const std::string& name = copies.front();
        // NAME.SRC.YYYYMMDD-HHMMSS.RECOVERED
        EXPECT_EQ(name.rfind(std::string(c.source_name) + ".", 0), 0u) << name;
        EXPECT_EQ(name.size(), std::string(c.source_name).size() + 1 + 15 + 10) << name;
        const std::string path = dir.recovery_place() + "/" + name;
        EXPECT_EQ(dir.read_file("state/quillmor/" + name), c.kept);
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(run_notes_text(run_notes()), "quillmor: changed text kept in " + path + "\n");
    }
}

TEST(RecoveryCopies, EveryCopyOfTheRunIsNamedOnOneLine) {
    SessionDir dir;
    dir.write_file("TEST.SRC", original);
    dir.write_file("OTHER.SRC", "OTHER\r\n");
    EXPECT_TRUE(run_session(Keys{}
                                .type("LTEST")
                                .enter()
                                .type("EX")
                                .escape()
                                .type("LOTHER")
                                .enter()
                                .type("EY")
                                .escape()
                                .type("Q")));
    const std::vector<std::string> copies = dir.recovery_copies();
    ASSERT_EQ(copies.size(), 2u);
    const std::string other = copies[0].rfind("OTHER", 0) == 0 ? copies[0] : copies[1];
    const std::string test = copies[0].rfind("TEST", 0) == 0 ? copies[0] : copies[1];
    EXPECT_EQ(dir.read_file("state/quillmor/" + other), "YOTHER\r\n");
    EXPECT_EQ(dir.read_file("state/quillmor/" + test), "XLINE 1\r\nLINE 2\r\n");
    EXPECT_EQ(run_notes_text(run_notes()), "quillmor: changed text kept in " +
                                               dir.recovery_place() + "/" + test + ", " +
                                               dir.recovery_place() + "/" + other + "\n");
}

TEST(RecoveryCopies, ThePlaceKeepsOnlyItsNewestCopies) {
    SessionDir dir;
    dir.write_file("TEST.SRC", original);
    ASSERT_EQ(make_recovery_place(dir.recovery_place()), dos_ok);
    // Older copies, oldest first, and a file that is no copy.
    const size_t old_count = recovery_copies_kept + 5;
    for (size_t k = 0; k < old_count; ++k) {
        const std::string name = "state/quillmor/OLD" + std::to_string(k) + ".SRC.RECOVERED";
        dir.write_file(name, "old");
        const utimbuf times{static_cast<time_t>(1000 + k), static_cast<time_t>(1000 + k)};
        ASSERT_EQ(utime(dir.host_path(name).c_str(), &times), 0);
    }
    dir.write_file("state/quillmor/NOTES.TXT", "mine");
    run_session(Keys{}.type("LTEST").enter().type("EX").escape().type("Q"));
    const std::vector<std::string> copies = dir.recovery_copies();
    EXPECT_EQ(copies.size(), recovery_copies_kept + 1);  // NOTES.TXT stays
    EXPECT_TRUE(dir.exists("state/quillmor/NOTES.TXT"));
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_FALSE(dir.exists("state/quillmor/OLD" + std::to_string(k) + ".SRC.RECOVERED")) << k;
    }
    EXPECT_TRUE(dir.exists("state/quillmor/OLD6.SRC.RECOVERED"));
    EXPECT_EQ(run_notes().copies.size(), 1u);
}

TEST(RecoveryCopies, ASourceDirectoryThatTakesNoFileSendsTheEndCopyToThePlace) {
    for (const int error_number : {EACCES, EROFS}) {
        SCOPED_TRACE(error_number);
        SessionDir dir;
        dir.write_file("TEST.SRC", original);
        run_session(Keys{}.type("LTEST").enter().type("EX").escape());
        file_fail_next(FileOperation::create, error_number, "TEST.SRC.RECOVERED");
        const Recovery recovery = keep_text_at_end();
        file_clear_faults();
        EXPECT_EQ(recovery.outcome, RecoveryOutcome::written);
        const std::vector<std::string> copies = dir.recovery_copies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(recovery.host_path, dir.recovery_place() + "/" + copies.front());
        EXPECT_EQ(dir.read_file("state/quillmor/" + copies.front()), "XLINE 1\r\nLINE 2\r\n");
        EXPECT_FALSE(dir.exists("TEST.SRC.RECOVERED"));
    }
}

TEST(RecoveryCopies, WithoutAPlaceTheCopyGoesBesideTheSource) {
    SessionDir dir;
    dir.write_file("TEST.SRC", original);
    dir.write_file("state", "a file, so no directory can be made here");
    run_session(Keys{}.type("LTEST").enter().type("EX").escape().type("Q"));
    EXPECT_EQ(dir.read_file("TEST.SRC.RECOVERED"), "XLINE 1\r\nLINE 2\r\n");
    EXPECT_EQ(run_notes_text(run_notes()),
              "quillmor: changed text kept in " + dir.host_path("TEST.SRC.RECOVERED") + "\n");
}

TEST(RunNotes, EachDistinctFailureIsOneLineWithItsReason) {
    RunNotes notes;
    notes.failures = {{"COM1 (/dev/ttyS0)", "permission denied"}, {"LPT1", "no default printer"}};
    EXPECT_EQ(run_notes_text(notes),
              "quillmor: COM1 (/dev/ttyS0): permission denied; quillmor --check says more\n"
              "quillmor: LPT1: no default printer; quillmor --check says more\n");
    forget_run_notes();
    note_failure("COM1 (/dev/ttyS0)", "permission denied");
    note_failure("COM1 (/dev/ttyS0)", "permission denied");
    note_failure("COM1 (/dev/ttyS0)", "device busy");
    EXPECT_EQ(run_notes().failures.size(), 2u);
    forget_run_notes();
}

}  // namespace
