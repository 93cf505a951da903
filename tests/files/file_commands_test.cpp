#include "files/file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/main_menu.h"
#include "core/shared_state.h"
#include "core/text_store.h"
#include "ordinary_user.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "session.h"

namespace {

TEST(Create, NewNameEmptiesTheText) {
    SessionDir dir;
    dir.write_file("OLD.SRC", "OLD\r\n");
    run_session(Keys{}.type("LOLD").enter().type("CNEW").enter());
    EXPECT_EQ(screen_row_trimmed(13), "CREATE");
    EXPECT_EQ(last_result_row(), " NEW FILE NAME:NEW.SRC");
    EXPECT_EQ(shared.current_file_name, "NEW.SRC");
    EXPECT_EQ(source_buffer.length, 0u);
    EXPECT_FALSE(dir.exists("NEW.SRC"));  // nothing is written until SAVE
    EXPECT_EQ(error_beep_count(), 0);
}

TEST(Create, ExistingNameChangesNothing) {
    SessionDir dir;
    dir.write_file("OLD.SRC", "OLD\r\n");
    run_session(Keys{}.type("LOLD").enter().type("COLD").enter());
    EXPECT_EQ(last_result_row(), " FILE ALREADY EXISTS");
    EXPECT_EQ(error_beep_count(), 1);
    EXPECT_EQ(shared.current_file_name, "OLD.SRC");
    EXPECT_EQ(source_buffer.length, 5u);
}

TEST(Rename, TitleNamesTheFileAndTheResult) {
    struct Case {
        const char* typed;
        const char* result;
        const char* name_after;
        int beeps;
    };
    const Case cases[] = {
        {"FREE", " NEW FILE NAME:FREE.SRC", "FREE.SRC", 0},
        {"TAKEN", " FILE ALREADY EXISTS", "OLD.SRC", 1},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        dir.write_file("OLD.SRC", "OLD\r\n");
        dir.write_file("TAKEN.SRC", "X");
        run_session(Keys{}.type("LOLD").enter().type("R").type(c.typed).enter());
        EXPECT_EQ(screen_row_trimmed(13), "RENAME CURRENT FILE OLD.SRC");
        EXPECT_EQ(last_result_row(), c.result) << screen_dump();
        EXPECT_EQ(shared.current_file_name, c.name_after);
        EXPECT_EQ(error_beep_count(), c.beeps);
    }
}

TEST(Kill, ConfirmedWithEnterOnly) {
    struct Case {
        const char* name;
        Keys answer;
        bool deleted;
    };
    const Case cases[] = {
        {"Enter deletes", Keys{}.enter(), true},
        {"Y keeps", Keys{}.type("Y"), false},
        {"ESC keeps", Keys{}.escape(), false},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        dir.write_file("GONE.SRC", "X");
        Keys keys = Keys{}.type("KGONE").enter();
        keys.keys.insert(keys.keys.end(), c.answer.keys.begin(), c.answer.keys.end());
        run_session(keys);
        EXPECT_EQ(screen_row_trimmed(7), "KILL FILE GONE.SRC ON DISC") << screen_dump();
        EXPECT_EQ(screen_row_trimmed(8), "CONFIRM");
        EXPECT_EQ(dir.exists("GONE.SRC"), !c.deleted) << c.name;
        if (c.deleted) {
            EXPECT_EQ(screen_row_trimmed(9), " GONE.SRC KILLED");
        }
        if (!c.deleted) {
            EXPECT_EQ(screen_row_trimmed(9), title_line);
        }
    }
}

TEST(Kill, Failures) {
    struct Case {
        const char* name;
        int error_number;  // 0: the file is missing
        const char* message;
    };
    const Case cases[] = {
        {"missing", 0, " FILE NOT FOUND"},
        {"permission", EACCES, " DISC WRITE PROTECTED"},
        {"read-only file system", EROFS, " DISC WRITE PROTECTED"},
        {"other", EIO, " WRITE ERROR"},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        if (c.error_number != 0) {
            dir.write_file("F.SRC", "X");
            file_fail_next(FileOperation::remove, c.error_number, "F.SRC");
        }
        Keys keys = Keys{}.type("KF").enter();
        if (c.error_number != 0) keys.enter();  // the confirmation
        run_session(keys);
        EXPECT_EQ(last_result_row(), c.message) << c.name << "\n" << screen_dump();
        EXPECT_EQ(error_beep_count(), 1) << c.name;
        if (c.error_number != 0) {
            EXPECT_TRUE(dir.exists("F.SRC"));
        }
    }
}

std::vector<std::string> names_on_disc(const SessionDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// "?" and "*" are DIR's pattern characters and no name of a file here: a
// typed name that holds one names no file, so every command that takes a
// name answers as for a missing file, whatever files the pattern would
// match, and no file is read, asked about, deleted or made under it.
TEST(PatternCharacters, NameNoFileInAnyCommand) {
    struct Case {
        const char* name;
        Keys keys;  // after LOAD OLD
    };
    const Case cases[] = {
        {"LOAD ?", Keys{}.type("L?EGMENT").enter()},
        {"LOAD *", Keys{}.type("LSEG*").enter()},
        {"LOAD no match", Keys{}.type("LZ?").enter()},
        {"KILL ?", Keys{}.type("K?ITS").enter()},
        {"KILL *", Keys{}.type("K*").enter()},
        {"CREATE *", Keys{}.type("CNE*").enter()},
        {"CREATE ? matching a file", Keys{}.type("C?EGMENT").enter()},
        {"RENAME *", Keys{}.type("RNE*").enter()},
        {"RENAME ? matching a file", Keys{}.type("R?EGMENT").enter()},
        {"RENAME in the extension", Keys{}.type("RNEW.SR?").enter()},
    };
    const std::vector<std::string> files = {"BITS.SRC", "OLD.SRC", "SEGMENT.SRC"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionDir dir;
        dir.write_file("OLD.SRC", "OLD\r\n");
        dir.write_file("SEGMENT.SRC", "SEGMENT\r\n");
        dir.write_file("BITS.SRC", "BITS\r\n");
        run_session(Keys{}.type("LOLD").enter().then(c.keys));
        EXPECT_EQ(last_result_row(), " FILE NOT FOUND") << screen_dump();
        EXPECT_EQ(last_row_equal("CONFIRM"), 0) << screen_dump();
        EXPECT_EQ(error_beep_count(), 1);
        EXPECT_EQ(shared.current_file_name, "OLD.SRC");
        EXPECT_EQ(source_text(), "OLD\r\n");
        // SAVE afterwards writes the current file again, under its own name.
        run_session(Keys{}.type("LOLD").enter().then(c.keys).type("S").enter());
        EXPECT_EQ(last_result_row(), " OLD.SRC SAVED") << screen_dump();
        EXPECT_EQ(names_on_disc(dir), files);
        EXPECT_EQ(dir.read_file("SEGMENT.SRC"), "SEGMENT\r\n");
        EXPECT_EQ(dir.read_file("BITS.SRC"), "BITS\r\n");
    }
}

// The name of a batch run is LOAD's name, and ends the run the same way.
TEST(PatternCharacters, EndTheBatchRunAsAMissingFile) {
    SessionDir dir;
    dir.write_file("DEMO.SRC", "S9030000FC\r\n");
    run_session(Keys{}, "DEM? /S");
    EXPECT_EQ(screen_row_trimmed(7), " FILE NOT FOUND") << screen_dump();
    EXPECT_EQ(error_beep_count(), 1);
    EXPECT_FALSE(shared.batch_mode);
    EXPECT_EQ(shared.current_file_name, "");
    EXPECT_EQ(source_buffer.length, 0u);
}

TEST(ReadOnlyFiles, SaveAndKillLeaveThemWhole) {
    struct Case {
        const char* name;
        bool as_ordinary_user;  // else as whoever runs the tests, root included
        mode_t mode;            // of A.SRC, which root owns when the tests run as root
    };
    const Case cases[] = {
        {"nobody may write it", false, 0444},
        {"nobody may write it, ordinary user", true, 0444},
        {"only its owner may write it, ordinary user", true, 0644},
    };
    for (const Case& c : cases) {
        if (c.as_ordinary_user && geteuid() != 0) continue;  // the plain runs are that already
        SessionDir dir;
        chmod(dir.path().c_str(), 0777);  // the directory would let anyone replace the file
        dir.write_file("A.SRC", "ON DISC\r\n");
        chmod(dir.host_path("A.SRC").c_str(), c.mode);
        const auto save_and_kill = [] {
            run_session(Keys{}.type("LA").enter().type("S").enter());
            const std::string save = last_result_row();
            run_session(Keys{}.type("KA").enter().enter());
            return save + "|" + last_result_row();
        };
        std::string report;
        if (c.as_ordinary_user) {
            const OrdinaryUserRun run = run_as_ordinary_user(save_and_kill);
            if (run.unavailable) GTEST_SKIP() << run.report;
            ASSERT_TRUE(run.ran) << c.name << ": " << run.report;
            report = run.report;
        } else {
            report = save_and_kill();
        }
        EXPECT_EQ(report, " UNABLE TO OPEN FILE A.SRC| DISC WRITE PROTECTED") << c.name;
        EXPECT_EQ(dir.read_file("A.SRC"), "ON DISC\r\n") << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << c.name << ": no temporary file left";
    }
}

TEST(Dir, NoFiles) {
    SessionDir dir;
    dir.write_file("NOTSRC.TXT", "X");
    std::filesystem::create_directory(dir.host_path("SUB.SRC"));
    run_session(Keys{}.type("D"));
    EXPECT_EQ(screen_row_trimmed(6), "DIRECTORY");
    EXPECT_EQ(screen_row_trimmed(7), " NO FILES *.SRC");
    EXPECT_EQ(error_beep_count(), 0);
}

// A DIR row as it should read: names from column 25c+2, sizes from 25c+17.
std::string dir_row(const std::vector<std::pair<std::string, uint32_t>>& entries) {
    std::string row;
    for (size_t c = 0; c < entries.size(); ++c) {
        row.resize(25 * c + 1, ' ');
        row += entries[c].first;
        row.resize(25 * c + 16, ' ');
        row += " " + std::to_string(entries[c].second);
    }
    return row;
}

// Files F01.SRC .. Fnn.SRC of sizes 1, 2, ...; the first one is 100000 bytes.
void make_files(SessionDir& dir, int count) {
    for (int k = 1; k <= count; ++k) {
        const std::string name =
            std::string("F") + (k < 10 ? "0" : "") + std::to_string(k) + ".SRC";
        dir.write_file(name, std::string(k == 1 ? 100000 : k, 'x'));
    }
}

TEST(Dir, ThreeAColumnWithSizes) {
    SessionDir dir;
    make_files(dir, 4);
    run_session(Keys{}.type("D"));
    EXPECT_EQ(screen_row_trimmed(7),
              dir_row({{"F01.SRC", 100000}, {"F02.SRC", 2}, {"F03.SRC", 3}}));
    EXPECT_EQ(screen_row_trimmed(8), dir_row({{"F04.SRC", 4}}));
    EXPECT_EQ(screen_row_trimmed(9), title_line);
}

TEST(Dir, TwelveFilesNeedNoQuestion) {
    SessionDir dir;
    make_files(dir, 12);
    run_session(Keys{}.type("D"));
    EXPECT_EQ(screen_row_trimmed(10).substr(0, 8), " F10.SRC");
    EXPECT_EQ(screen_row_trimmed(11), title_line);
}

TEST(Dir, ThirteenFilesAskToContinue) {
    SessionDir dir;
    make_files(dir, 13);
    run_session(Keys{}.type("D").type("x").enter());
    EXPECT_EQ(screen_row_trimmed(11), "CONTINUE...");
    // Enter: the 13th entry is written over the ">:" row.
    EXPECT_EQ(screen_row_trimmed(12), dir_row({{"F13.SRC", 13}}));
    EXPECT_EQ(screen_row_trimmed(13), title_line);

    run_session(Keys{}.type("D").escape());
    EXPECT_EQ(screen_row_trimmed(12), title_line);  // ESC ended DIR at the question
}

TEST(Dir, LongNamesKeepTheSizeColumn) {
    EXPECT_EQ(directory_display_name("SHORT.SRC"), "SHORT.SRC");
    EXPECT_EQ(directory_display_name("FIFTEEN_CH.SRC"), "FIFTEEN_CH.SRC");
    EXPECT_EQ(directory_display_name("A_VERY_LONG_NAME.SRC"), "A_VERY_LONG_NA~");

    SessionDir dir;
    dir.write_file("A_VERY_LONG_NAME.SRC", "12345");
    dir.write_file("B.SRC", "1");
    run_session(Keys{}.type("D"));
    EXPECT_EQ(screen_row_trimmed(7), dir_row({{"A_VERY_LONG_NA~", 5}, {"B.SRC", 1}}));
}

}  // namespace
