#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "session.h"

namespace {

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

}  // namespace
