#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "ordinary_user.h"
#include "session.h"

namespace {

// Writes `text` as the file `dos_name` through create, write and close;
// returns the first DOS error.
int save_bytes(const std::string& dos_name, const std::string& text) {
    FileHandle handle;
    if (int error = file_create(dos_name, handle)) return error;
    uint32_t written = 0;
    const int error = file_write(handle, reinterpret_cast<const uint8_t*>(text.data()),
                                 static_cast<uint32_t>(text.size()), written);
    if (error != dos_ok || written != text.size()) {
        file_discard(handle);
        return error != dos_ok ? error : dos_disc_full;
    }
    return file_close(handle);
}

struct stat stat_of(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

size_t entries_in(const std::string& directory) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(directory),
                                             std::filesystem::directory_iterator()));
}

// A session directory an ordinary user may enter and write in.
void open_to_everyone(const SessionDir& dir) {
    chmod(dir.path().c_str(), 0777);
}

TEST(Files, DosNamesToHostPaths) {
    SessionDir dir;
    std::filesystem::create_directories(dir.host_path("Src/Deep"));
    dir.write_file("Src/Deep/Test.src", "x");
    setenv("QUILLMOR_DRIVE_C", (dir.path() + "/Src").c_str(), 1);
    struct Case {
        const char* dos;
        std::string host;
    };
    const Case cases[] = {
        {"A:\\SRC\\DEEP\\TEST.SRC", dir.path() + "/Src/Deep/Test.src"},
        {"a:\\src\\deep\\NEW.SRC", dir.path() + "/Src/Deep/NEW.SRC"},  // new name as typed
        {"C:\\DEEP\\TEST.SRC", dir.path() + "/Src/Deep/Test.src"},
        {"C:DEEP\\TEST.SRC", dir.path() + "/Src/Deep/Test.src"},
        {"SRC\\DEEP\\TEST.SRC", "Src/Deep/Test.src"},  // relative, from the current directory
        {"A:\\MISSING\\DEEP\\X", dir.path() + "/MISSING/DEEP/X"},
    };
    for (const Case& c : cases) EXPECT_EQ(host_path_of(c.dos), c.host) << c.dos;
    unsetenv("QUILLMOR_DRIVE_C");
    unsetenv("QUILLMOR_DRIVE_B");
    // A drive with no setting is the current directory.
    EXPECT_EQ(host_path_of("B:\\SRC"), "./Src");
}

TEST(Files, FindMatchesNormalFilesOnly) {
    SessionDir dir;
    dir.write_file("B.SRC", "bb");
    dir.write_file("a.src", "a");
    dir.write_file(".HIDDEN.SRC", "h");
    dir.write_file("C.TXT", "c");
    std::filesystem::create_directory(dir.host_path("D.SRC"));
    FindData found;
    ASSERT_EQ(file_find_first("A:\\*.SRC", found), dos_ok);
    EXPECT_EQ(found.name, "B.SRC");
    EXPECT_EQ(found.size, 2u);
    ASSERT_EQ(file_find_next(found), dos_ok);
    EXPECT_EQ(found.name, "a.src");
    EXPECT_EQ(file_find_next(found), dos_no_more_files);

    EXPECT_EQ(file_find_first("A:\\?.TXT", found), dos_ok);
    EXPECT_EQ(file_find_first("A:\\NONE.SRC", found), dos_no_more_files);
    EXPECT_EQ(file_find_first("A:\\NODIR\\*.SRC", found), dos_path_not_found);
    EXPECT_EQ(file_find_first("A:\\C.TXT\\*.SRC", found), dos_path_not_found);
}

TEST(Files, CreateWritesNothingVisibleUntilClose) {
    SessionDir dir;
    dir.write_file("F.SRC", "old");
    FileHandle handle;
    ASSERT_EQ(file_create("A:\\F.SRC", handle), dos_ok);
    uint32_t written = 0;
    const uint8_t bytes[] = {'n', 'e', 'w', 0, 26};
    ASSERT_EQ(file_write(handle, bytes, sizeof bytes, written), dos_ok);
    EXPECT_EQ(written, sizeof bytes);
    EXPECT_EQ(dir.read_file("F.SRC"), "old");
    ASSERT_EQ(file_close(handle), dos_ok);
    EXPECT_EQ(dir.read_file("F.SRC"), std::string("new\0\x1a", 5));

    ASSERT_EQ(file_create("A:\\F.SRC", handle), dos_ok);
    file_discard(handle);
    EXPECT_EQ(dir.read_file("F.SRC"), std::string("new\0\x1a", 5));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(Files, SavingThroughASymlinkKeepsTheLink) {
    SessionDir dir;
    std::filesystem::create_directory(dir.host_path("real"));
    dir.write_file("real/T.SRC", "old");
    std::filesystem::create_symlink(dir.host_path("real/T.SRC"), dir.host_path("T.SRC"));
    FileHandle handle;
    ASSERT_EQ(file_create("A:\\T.SRC", handle), dos_ok);
    uint32_t written = 0;
    file_write(handle, reinterpret_cast<const uint8_t*>("new"), 3, written);
    ASSERT_EQ(file_close(handle), dos_ok);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.host_path("T.SRC")));
    EXPECT_EQ(dir.read_file("real/T.SRC"), "new");
}

TEST(Files, AFileNobodyMayWriteIsNeitherReplacedNorDeleted) {
    // Whoever runs the tests, the superuser included: no write bit at all is
    // the read-only mark, as the DOS attribute is.
    for (const mode_t mode : {0444, 0400, 0555}) {
        SessionDir dir;
        dir.write_file("RO.SRC", "kept");
        chmod(dir.host_path("RO.SRC").c_str(), mode);
        EXPECT_EQ(save_bytes("A:\\RO.SRC", "lost"), dos_access_denied) << std::oct << mode;
        EXPECT_EQ(file_delete("A:\\RO.SRC"), dos_access_denied) << std::oct << mode;
        EXPECT_EQ(dir.read_file("RO.SRC"), "kept") << std::oct << mode;
        EXPECT_EQ(stat_of(dir.host_path("RO.SRC")).st_mode & 07777, mode);
        EXPECT_EQ(entries_in(dir.path()), 1u) << "no temporary file left";
    }
}

TEST(Files, AnOrdinaryUserKeepsOffFilesTheyMayNotWrite) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the files to another owner";
    struct Case {
        const char* name;
        mode_t mode;        // of a file root owns, in a directory anyone may write
        int save_result;    // for the ordinary user
        int delete_result;  // likewise
    };
    const Case cases[] = {
        {"writable by its owner only", 0644, dos_access_denied, dos_access_denied},
        {"writable by its group only", 0464, dos_access_denied, dos_access_denied},
        {"writable by anyone", 0666, dos_ok, dos_ok},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        open_to_everyone(dir);
        dir.write_file("S.SRC", "root's");
        dir.write_file("D.SRC", "root's");
        chmod(dir.host_path("S.SRC").c_str(), c.mode);
        chmod(dir.host_path("D.SRC").c_str(), c.mode);
        const OrdinaryUserRun run = run_as_ordinary_user([] {
            return std::to_string(save_bytes("A:\\S.SRC", "user's")) + " " +
                   std::to_string(file_delete("A:\\D.SRC"));
        });
        if (run.unavailable) GTEST_SKIP() << run.report;
        ASSERT_TRUE(run.ran) << c.name << ": " << run.report;
        EXPECT_EQ(run.report, std::to_string(c.save_result) + " " + std::to_string(c.delete_result))
            << c.name;
        EXPECT_EQ(dir.read_file("S.SRC"), c.save_result == dos_ok ? "user's" : "root's") << c.name;
        EXPECT_EQ(dir.exists("D.SRC"), c.delete_result != dos_ok) << c.name;
        EXPECT_EQ(entries_in(dir.path()), c.delete_result == dos_ok ? 1u : 2u)
            << c.name << ": no temporary file left";
    }
}

TEST(Files, SaveKeepsTheOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another owner";
    SessionDir dir;
    dir.write_file("F.SRC", "old");
    chown(dir.host_path("F.SRC").c_str(), 4321, 8765);
    chmod(dir.host_path("F.SRC").c_str(), 02640);
    ASSERT_EQ(save_bytes("A:\\F.SRC", "new"), dos_ok);
    const struct stat info = stat_of(dir.host_path("F.SRC"));
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 8765u);
    EXPECT_EQ(info.st_mode & 07777, 02640u);  // the set-group-id bit survives the change of owner
    EXPECT_EQ(dir.read_file("F.SRC"), "new");
}

TEST(Files, AnOrdinaryUserKeepsTheGroupTheyAreIn) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to set up another owner and group";
    constexpr gid_t shared_group = 8765;
    SessionDir dir;
    open_to_everyone(dir);
    dir.write_file("F.SRC", "old");
    chown(dir.host_path("F.SRC").c_str(), 0, shared_group);
    chmod(dir.host_path("F.SRC").c_str(), 0666);
    // The user may not give the new file to root, but keeps its group.
    const OrdinaryUserRun run = run_as_ordinary_user(
        [] { return std::to_string(save_bytes("A:\\F.SRC", "new")); }, shared_group);
    if (run.unavailable) GTEST_SKIP() << run.report;
    ASSERT_TRUE(run.ran) << run.report;
    EXPECT_EQ(run.report, std::to_string(dos_ok));
    const struct stat info = stat_of(dir.host_path("F.SRC"));
    EXPECT_EQ(info.st_uid, ordinary_uid);
    EXPECT_EQ(info.st_gid, shared_group);
    EXPECT_EQ(info.st_mode & 07777, 0666u);
    EXPECT_EQ(dir.read_file("F.SRC"), "new");
}

TEST(Files, EveryLinkOfAFileSeesTheSavedText) {
    SessionDir dir;
    dir.write_file("F.SRC", "the old text, longer than the new");
    std::filesystem::create_hard_link(dir.host_path("F.SRC"), dir.host_path("G.SRC"));
    const ino_t inode = stat_of(dir.host_path("F.SRC")).st_ino;
    for (const std::string& text : {std::string("new"), std::string(100000, 'x'), std::string()}) {
        ASSERT_EQ(save_bytes("A:\\F.SRC", text), dos_ok) << text.size();
        EXPECT_EQ(dir.read_file("G.SRC"), text) << text.size();
        EXPECT_EQ(dir.read_file("F.SRC"), text) << text.size();
        const struct stat info = stat_of(dir.host_path("F.SRC"));
        EXPECT_EQ(info.st_ino, inode);
        EXPECT_EQ(info.st_nlink, 2u);
        EXPECT_EQ(entries_in(dir.path()), 2u) << "no temporary file left";
    }
}

TEST(Files, NoRoomForTheNewFileIsADiscFull) {
    for (const int error_number : {ENOSPC, EDQUOT}) {
        SessionDir dir;
        file_fail_next(FileOperation::create, error_number);
        FileHandle handle;
        EXPECT_EQ(file_create("A:\\F.SRC", handle), dos_disc_full) << error_number;
        file_clear_faults();
    }
}

TEST(Files, ErrorCodes) {
    SessionDir dir;
    std::filesystem::create_directory(dir.host_path("SUB"));
    FileHandle handle;
    uint64_t size = 0;
    EXPECT_EQ(file_open_read("A:\\NONE.SRC", handle, size), dos_file_not_found);
    EXPECT_EQ(file_open_read("A:\\SUB", handle, size), dos_access_denied);
    EXPECT_EQ(file_create("A:\\SUB", handle), dos_access_denied);
    dir.write_file("PLAIN", "x");
    EXPECT_EQ(file_create("A:\\PLAIN\\X.SRC", handle), dos_path_not_found);
    EXPECT_EQ(file_delete("A:\\NONE.SRC"), dos_file_not_found);
    EXPECT_EQ(file_delete("A:\\SUB"), dos_access_denied);
}

// A terminating signal while a tool's output is being written removes the
// temporary file beside it, then ends the process by the signal.
TEST(FilesSignals, ASignalDuringAReplacementRemovesTheTemporaryFile) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal_number);
        char pattern[] = "/tmp/quillmor-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::string dir = pattern;
        EXPECT_EXIT(
            {
                file_remove_temporary_on_signals();
                FileHandle handle;
                if (file_create_output(dir + "/out.asm", handle) != dos_ok) _exit(2);
                raise(signal_number);
                _exit(3);
            },
            testing::KilledBySignal(signal_number), "");
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << "a temporary file was left";
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
