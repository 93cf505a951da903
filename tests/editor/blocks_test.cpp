// Ctrl+S, Ctrl+E and the block menu: hide, copy, move, delete and save.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "editor/editor_state.h"
#include "editor_session.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace {

// Keys that go to line `line` (from 1) from wherever the cursor is in a
// text shorter than one screen, by going to the top first.
Keys& go_to(Keys& keys, int line) {
    repeat(keys, scan_page_up, 1);
    return repeat(keys, scan_down, line - 1);
}

// L1 .. L6, each "Lk\r\n".
std::string six_lines() {
    return numbered_lines(6, "L");
}
std::string lines_of(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers) text += "L" + std::to_string(n) + "\r\n";
    return text;
}

struct MarkCase {
    const char* name;
    void (*press)(Keys&);
    int first;  // the block's first and last line; 0: no block
    int last;
};

TEST(BlockMarks, StartAndEndDefaults) {
    const MarkCase cases[] = {
        {"start without end runs to the last line", [](Keys& k) { go_to(k, 5).key(ctrl_s); }, 5,
         10},
        {"end without start runs from the first line", [](Keys& k) { go_to(k, 8).key(ctrl_e); }, 1,
         8},
        {"start after the end drops the end",
         [](Keys& k) {
             go_to(k, 8).key(ctrl_e);
             go_to(k, 10).key(ctrl_s);
         },
         10, 10},
        {"end before the start drops the start",
         [](Keys& k) {
             go_to(k, 6).key(ctrl_s);
             go_to(k, 4).key(ctrl_e);
         },
         1, 4},
        {"end on the line before the start drops the start",
         [](Keys& k) {
             go_to(k, 6).key(ctrl_s);
             go_to(k, 5).key(ctrl_e);
         },
         1, 5},
        {"end on the end line runs to the last line",
         [](Keys& k) {
             go_to(k, 3).key(ctrl_s);
             go_to(k, 11).key(ctrl_e);
         },
         3, 10},
        {"start and end on one line", [](Keys& k) { go_to(k, 4).key(ctrl_s).key(ctrl_e); }, 4, 4},
        {"start on the end line holds no line", [](Keys& k) { go_to(k, 11).key(ctrl_s); }, 0, 0},
        {"hide", [](Keys& k) { go_to(k, 4).key(ctrl_s).key(ctrl_b).type("H"); }, 0, 0},
    };
    const std::string text = numbered_lines(10);
    for (const MarkCase& c : cases) {
        SessionDir dir;
        Keys keys = edit_text(dir, text);
        c.press(keys);
        run_session(keys);
        for (int line = 1; line <= 10; ++line) {
            const bool inside = line >= c.first && line <= c.last;
            const std::string row = screen_row_trimmed(line + 1);
            EXPECT_EQ(row, (inside ? "\xB3" : "") + std::string("LINE ") + std::to_string(line))
                << c.name << " line " << line;
        }
        if (c.first > 0) {
            EXPECT_EQ(linear_index(editor.block_start), line_start(text, c.first)) << c.name;
            EXPECT_EQ(linear_index(editor.block_end), line_start(text, c.last + 1) - 1) << c.name;
        }
    }
}

TEST(BlockMarks, RedrawKeepsTheCursorAndItsColumn) {
    SessionDir dir;
    Keys keys = edit_text(dir, numbered_lines(60));
    repeat(keys, scan_down, 30);
    repeat(keys, scan_right, 3);
    keys.key(ctrl_s);
    run_session(keys);
    EXPECT_EQ(screen.cursor_row, 25);
    EXPECT_EQ(screen.cursor_column, 4);
    EXPECT_EQ(screen_row_trimmed(2), "LINE 8");
    EXPECT_EQ(screen_row_trimmed(25), "\xB3LINE 31");
    EXPECT_EQ(screen_row_trimmed(24), "LINE 30");
}

TEST(BlockMenu, ChoicesAndUndefinedBlock) {
    SessionDir dir;
    Keys keys = edit_text(dir, six_lines());
    keys.key(ctrl_b);
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(16), "BLOCK :  UNDEFINED BLOCK");
    EXPECT_EQ(screen_attribute_at(1, 17), attribute_bright);
    EXPECT_EQ(screen_attribute_at(1, 26), attribute_normal);
    keys.type("C").enter();  // only Enter leaves
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(0, 18), "\"TEST.SRC\"       [");
    EXPECT_EQ(source_text(), six_lines());

    keys.key(ctrl_s).key(ctrl_b);
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(16),
              "BLOCK : [H]HIDE  [C]COPY  [M]MOVE  [D]DELETE  [S]SAVE");
    keys.type("X");  // not a choice: nothing happens
    run_session(keys);
    EXPECT_EQ(source_text(), six_lines());
    EXPECT_TRUE(editor.block_marked);
    EXPECT_EQ(screen_row_trimmed(1).substr(0, 18), "\"TEST.SRC\"       [");
}

TEST(BlockMenu, EmptyTextBlockIsUndefined) {
    SessionDir dir;
    Keys keys = Keys{}.type("E").key(ctrl_s).key(ctrl_e).key(ctrl_b);
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(16), "BLOCK :  UNDEFINED BLOCK");
    EXPECT_EQ(screen_row_trimmed(2), "");
    // Marks that held no line do not turn into a block under typed lines.
    keys.enter();  // past the message
    keys.type("AB").enter().type("C").extended(scan_up);
    run_session(keys);
    EXPECT_FALSE(editor.block_marked);
    EXPECT_EQ(screen_row_trimmed(2), "AB");
    EXPECT_EQ(screen_row_trimmed(3), "C");
}

struct BlockCase {
    const char* name;
    std::string text;
    int first, last;  // the block
    int cursor;       // the cursor line when the menu is opened
    const char* choice;
    std::string result;
    int cursor_line;  // afterwards
    int mark_first;   // the marks afterwards, 0: none
};

TEST(BlockOperations, CopyMoveDelete) {
    const std::string six = six_lines();
    const BlockCase cases[] = {
        {"copy before the block", six, 3, 4, 1, "C", lines_of({3, 4, 1, 2, 3, 4, 5, 6}), 1, 5},
        {"copy inside the block goes after it", six, 3, 4, 4, "C",
         lines_of({1, 2, 3, 4, 3, 4, 5, 6}), 5, 3},
        {"copy after the block", six, 3, 4, 6, "C", lines_of({1, 2, 3, 4, 5, 3, 4, 6}), 6, 3},
        {"copy to the end line", six, 3, 4, 7, "C", lines_of({1, 2, 3, 4, 5, 6, 3, 4}), 7, 3},
        {"move before the block", six, 3, 4, 1, "M", lines_of({3, 4, 1, 2, 5, 6}), 1, 0},
        {"move after the block", six, 3, 4, 6, "M", lines_of({1, 2, 5, 3, 4, 6}), 6, 0},
        {"move inside the block changes nothing", six, 3, 4, 3, "M", six, 5, 0},
        {"move to the line after the block changes nothing", six, 3, 4, 5, "M", six, 5, 0},
        {"move the block ending the text to the top", six, 5, 6, 1, "M",
         lines_of({5, 6, 1, 2, 3, 4}), 1, 0},
        {"move to the end line", six, 2, 3, 7, "M", lines_of({1, 4, 5, 6, 2, 3}), 7, 0},
        {"move a last line without CR LF", "L1\r\nL2\r\nL3", 3, 3, 1, "M", lines_of({3, 1, 2}), 1,
         0},
        {"copy a last line without CR LF", "L1\r\nL2", 2, 2, 1, "C", lines_of({2, 1, 2}), 1, 3},
        {"delete", six, 3, 4, 1, "D", lines_of({1, 2, 5, 6}), 3, 0},
        {"delete the block ending the text", six, 5, 6, 2, "D", lines_of({1, 2, 3, 4}), 5, 0},
        {"delete everything", six, 1, 6, 6, "D", "", 1, 0},
    };
    for (const BlockCase& c : cases) {
        SessionDir dir;
        Keys keys = edit_text(dir, c.text);
        go_to(keys, c.first).key(ctrl_s);
        go_to(keys, c.last).key(ctrl_e);
        go_to(keys, c.cursor).key(ctrl_b).type(c.choice);
        run_session(keys);
        const std::string text = source_text();
        EXPECT_EQ(text, c.result) << c.name;
        EXPECT_EQ(cursor_line_number(), c.cursor_line) << c.name;
        EXPECT_EQ(screen.cursor_column, 1) << c.name;
        EXPECT_EQ(editor.block_marked, c.mark_first > 0) << c.name;
        if (c.mark_first > 0) {
            const int lines = c.last - c.first + 1;
            EXPECT_EQ(linear_index(editor.block_start), line_start(text, c.mark_first)) << c.name;
            EXPECT_EQ(linear_index(editor.block_end), line_start(text, c.mark_first + lines) - 1)
                << c.name;
        }
        EXPECT_TRUE(editor.text_changed) << c.name;
        EXPECT_EQ(screen_row_trimmed(1).substr(0, 18), "\"TEST.SRC\"       [") << c.name;
    }
}

struct SaveCase {
    const char* typed;
    const char* file;
};

TEST(BlockSave, NamesAndContents) {
    const SaveCase cases[] = {{"PART", "PART.SRC"}, {"PART.SRC", "PART.SRC"}, {"A.B", "A.B.SRC"}};
    for (const SaveCase& c : cases) {
        SessionDir dir;
        Keys keys = edit_text(dir, six_lines());
        go_to(keys, 2).key(ctrl_s);
        go_to(keys, 4).key(ctrl_e).key(ctrl_b).type("S");
        run_session(keys);
        EXPECT_EQ(screen_row_trimmed(1).substr(16), "SAVE BLOCK AS  >:") << c.typed;
        EXPECT_EQ(screen.cursor_column, 34) << c.typed;
        keys.type(c.typed).enter();
        run_session(keys);
        EXPECT_EQ(dir.read_file(c.file), lines_of({2, 3, 4})) << c.typed;
        EXPECT_EQ(screen_row_trimmed(1).substr(0, 18), "\"TEST.SRC\"       [") << c.typed;
        EXPECT_EQ(source_text(), six_lines());
        EXPECT_TRUE(editor.block_marked);
    }
}

TEST(BlockSave, ExistingFileAsksOnTheHeaderRow) {
    SessionDir dir;
    dir.write_file("PART.SRC", "OLD\r\n");
    Keys keys = edit_text(dir, six_lines());
    keys.key(ctrl_s).key(ctrl_e).key(ctrl_b).type("S").type("PART").enter();
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(16), "FILE ALREADY EXISTS    CONFIRM  >:");
    keys.escape();
    run_session(keys);
    EXPECT_EQ(dir.read_file("PART.SRC"), "OLD\r\n");
    keys.key(ctrl_b).type("S").type("PART").enter().enter();
    run_session(keys);
    EXPECT_EQ(dir.read_file("PART.SRC"), "L1\r\n");
    EXPECT_EQ(screen.cursor_start_line, 0);
}

struct SaveFailureCase {
    int error_number;
    const char* message;
};

TEST(BlockSave, FailuresShowOnTheHeaderRowUntilEnter) {
    const SaveFailureCase cases[] = {{EACCES, "UNABLE TO OPEN FILE PART.SRC"},
                                     {EROFS, "DISC WRITE PROTECTED"}};
    for (const SaveFailureCase& c : cases) {
        SessionDir dir;
        file_fail_next(FileOperation::create, c.error_number, "PART");
        Keys keys = edit_text(dir, six_lines());
        keys.key(ctrl_s).key(ctrl_e).key(ctrl_b).type("S").type("PART").enter();
        run_session(keys);
        EXPECT_EQ(screen_row_trimmed(1).substr(16), c.message) << c.message;
        EXPECT_EQ(error_beep_count(), 1) << c.message;
        EXPECT_FALSE(dir.exists("PART.SRC")) << c.message;
        keys.enter();
        run_session(keys);
        EXPECT_EQ(screen_row_trimmed(1).substr(0, 18), "\"TEST.SRC\"       [") << c.message;
    }
}

TEST(BlockSave, BlockAcrossTheStorageBlockBoundary) {
    SessionDir dir;
    std::string text;
    for (int k = 0; text.size() < 70000; ++k) text += "LINE " + std::to_string(k) + "\r\n";
    Keys keys = edit_text(dir, text);
    keys.key(ctrl_s).key(ctrl_b).type("S").type("ALL").enter();
    run_session(keys);
    EXPECT_TRUE(dir.read_file("ALL.SRC") == text);
}

// "?" and "*" are DIR's pattern characters: a block name that holds one
// names no file, whatever files it would match, and nothing is written.
TEST(BlockSave, APatternNameNamesNoFile) {
    for (const char* typed : {"NE*", "PAR?", "PART.SR?"}) {
        SessionDir dir;
        dir.write_file("PART.SRC", "OLD\r\n");
        Keys keys = edit_text(dir, six_lines());
        keys.key(ctrl_s).key(ctrl_e).key(ctrl_b).type("S").type(typed).enter();
        run_session(keys);
        EXPECT_EQ(screen_row_trimmed(1).substr(16), "FILE NOT FOUND") << typed;
        EXPECT_EQ(error_beep_count(), 1) << typed;
        keys.enter();
        run_session(keys);
        EXPECT_EQ(screen_row_trimmed(1).substr(0, 18), "\"TEST.SRC\"       [") << typed;
        EXPECT_EQ(dir.read_file("PART.SRC"), "OLD\r\n") << typed;
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            files += entry.is_regular_file();
        }
        EXPECT_EQ(files, 2) << typed;  // TEST.SRC and PART.SRC
    }
}

}  // namespace
