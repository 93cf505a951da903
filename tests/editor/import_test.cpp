// Ctrl+P: a source file inserted in front of the cursor line.
#include <gtest/gtest.h>

#include <cerrno>

#include "editor/editor_state.h"
#include "editor_session.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace {

const char part[] = "P1\r\nP2\r\nP3\r\n";

struct ImportCase {
    const char* name;
    int first, last;  // the block before the import, 0: none
    int cursor;       // the line the import goes to
    std::string file;
    std::string result;
    int mark_first, mark_last;  // the block's lines afterwards
};

TEST(Import, InsertsAtTheCursorLineAndKeepsTheMarks) {
    const std::string six = numbered_lines(6, "L");
    const ImportCase cases[] = {
        {"no block", 0, 0, 2, part, "L1\r\n" + std::string(part) + "L2\r\nL3\r\nL4\r\nL5\r\nL6\r\n",
         0, 0},
        {"on the block's first line: before the block", 2, 4, 2, part,
         "L1\r\n" + std::string(part) + "L2\r\nL3\r\nL4\r\nL5\r\nL6\r\n", 5, 7},
        {"before the block", 3, 4, 1, part, std::string(part) + six, 6, 7},
        {"after the block", 2, 3, 5, part,
         "L1\r\nL2\r\nL3\r\nL4\r\n" + std::string(part) + "L5\r\nL6\r\n", 2, 3},
        {"inside the block below its first line: the block grows", 2, 4, 3, part,
         "L1\r\nL2\r\n" + std::string(part) + "L3\r\nL4\r\nL5\r\nL6\r\n", 2, 7},
        {"on the end line", 0, 0, 7, part, six + part, 0, 0},
        {"a file without its last CR LF", 0, 0, 1, "P1\r\nP2", "P1\r\nP2\r\n" + six, 0, 0},
        {"an empty file", 0, 0, 1, "", six, 0, 0},
    };
    for (const ImportCase& c : cases) {
        SessionDir dir;
        dir.write_file("PART.SRC", c.file);
        Keys keys = edit_text(dir, six);
        if (c.first > 0) {
            repeat(keys, scan_down, c.first - 1).key(ctrl_s);
            repeat(keys, scan_down, c.last - c.first).key(ctrl_e);
            repeat(keys, scan_up, c.last - 1);
        }
        repeat(keys, scan_down, c.cursor - 1).key(ctrl_p).type("PART").enter();
        run_session(keys);
        const std::string text = source_text();
        EXPECT_EQ(text, c.result) << c.name;
        EXPECT_EQ(cursor_line_number(), c.cursor) << c.name;
        EXPECT_EQ(editor.block_marked, c.mark_first > 0) << c.name;
        if (c.mark_first > 0) {
            EXPECT_EQ(linear_index(editor.block_start), line_start(text, c.mark_first)) << c.name;
            EXPECT_EQ(linear_index(editor.block_end), line_start(text, c.mark_last + 1) - 1)
                << c.name;
        }
        EXPECT_EQ(screen_row_trimmed(1).substr(0, 18), "\"TEST.SRC\"       [") << c.name;
        std::string row = screen_row_trimmed(c.cursor + 1);
        if (!row.empty() && row[0] == '\xB3') row.erase(0, 1);  // the block's bar
        const std::string first_line = text.substr(line_start(text, c.cursor), 2);
        EXPECT_EQ(row.substr(0, 2), first_line == "\r\n" ? "" : first_line) << c.name;
    }
}

TEST(Import, PromptAtColumn40) {
    SessionDir dir;
    Keys keys = edit_text(dir, "L1\r\n");
    keys.key(ctrl_p);
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(16), "IMPORT BLOCK FROM DISC >:");
    EXPECT_EQ(screen.cursor_column, 42);
    keys.escape();
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(0, 18), "\"TEST.SRC\"       [");
    EXPECT_EQ(source_text(), "L1\r\n");
}

// A gap that crosses the end of storage block 1 is read in two parts.
TEST(Import, AcrossTheStorageBlockBoundary) {
    std::string text;
    while (text.size() < 65530) text += "FILLER  \r\n";
    text += "TARGET NOP\r\nAFTER\r\n";
    const uint32_t target = static_cast<uint32_t>(text.find("TARGET"));
    for (uint32_t shift : {0u, 3u, 6u}) {
        // Lines of varying length before TARGET put its start just below, at,
        // or past the boundary.
        std::string shifted = text;
        shifted.replace(0, 10, std::string(10 + shift - 2, 'S') + "\r\n");
        SessionDir dir;
        std::string file;
        for (int k = 0; k < 3; ++k) file += "IMPORTED LINE " + std::to_string(k) + "\r\n";
        dir.write_file("PART.SRC", file);
        Keys keys = edit_text(dir, shifted);
        keys.key(ctrl_l).type("F").type("TARGET").enter().escape();
        keys.key(ctrl_p).type("PART").enter();
        run_session(keys);
        std::string expected = shifted;
        expected.insert(target + shift, file);
        EXPECT_TRUE(source_text() == expected) << shift;
        EXPECT_EQ(source_buffer.end2, expected.size() - 65534) << shift;
        EXPECT_EQ(screen_row_trimmed(screen.cursor_row), "IMPORTED LINE 0") << shift;
    }
}

struct FailureCase {
    const char* name;
    void (*prepare)(SessionDir&);
    const char* message;
};

TEST(Import, FailuresLeaveTheTextAlone) {
    const FailureCase cases[] = {
        {"no such file", [](SessionDir&) {}, "FILE NOT FOUND"},
        {"open fails",
         [](SessionDir& d) {
             d.write_file("PART.SRC", part);
             file_fail_next(FileOperation::open, EACCES, "PART");
         },
         "DISC ERROR"},
        {"read fails",
         [](SessionDir& d) {
             d.write_file("PART.SRC", part);
             file_fail_next(FileOperation::read, EIO, "PART");
         },
         "DISC ERROR"},
    };
    for (const FailureCase& c : cases) {
        SessionDir dir;
        Keys keys = edit_text(dir, "L1\r\nL2\r\n");
        c.prepare(dir);
        keys.key(ctrl_p).type("PART").enter();
        run_session(keys);
        EXPECT_EQ(screen_row_trimmed(1).substr(16), c.message) << c.name;
        EXPECT_EQ(screen_attribute_at(1, 17), attribute_normal) << c.name;
        EXPECT_EQ(error_beep_count(), 1) << c.name;
        EXPECT_EQ(source_text(), "L1\r\nL2\r\n") << c.name;
        EXPECT_EQ(screen_row_trimmed(2), "L1") << c.name;
        EXPECT_EQ(screen_row_trimmed(3), "L2") << c.name;
        EXPECT_FALSE(editor.text_changed) << c.name;
    }
}

// "?" and "*" are DIR's pattern characters: a name that holds one names no
// file, also when a file would match it.
TEST(Import, APatternNameNamesNoFile) {
    for (const char* typed : {"PAR?", "P*", "*"}) {
        SessionDir dir;
        dir.write_file("PART.SRC", part);
        Keys keys = edit_text(dir, "L1\r\nL2\r\n");
        keys.key(ctrl_p).type(typed).enter();
        run_session(keys);
        EXPECT_EQ(screen_row_trimmed(1).substr(16), "FILE NOT FOUND") << typed;
        EXPECT_EQ(error_beep_count(), 1) << typed;
        EXPECT_EQ(source_text(), "L1\r\nL2\r\n") << typed;
        EXPECT_FALSE(editor.text_changed) << typed;
    }
}

}  // namespace
