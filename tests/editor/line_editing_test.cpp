// Typing, Tab, Backspace, Del, Enter, Ins and Ctrl+Backspace, the commit,
// and the block marks kept in step with edits in front of the block.
#include <gtest/gtest.h>

#include <iterator>

#include "editor/editor_state.h"
#include "editor_session.h"
#include "platform/screen.h"

namespace {

struct LineCase {
    const char* name;
    std::string line;      // the first line; NEXT follows it
    void (*press)(Keys&);  // the keys after opening
    std::string row;       // row 2 afterwards, trailing blanks removed
    int column;
    int edit_len;
};

void press_keys(Keys& keys, int rights, const char* text) {
    repeat(keys, scan_right, rights);
    keys.type(text);
}

TEST(LineEditing, CharacterKeysChangeTheBufferAndTheCommitWritesIt) {
    const std::string eighty(80, 'A');
    const LineCase cases[] = {
        {"type beyond the end", "ABC", [](Keys& k) { press_keys(k, 4, "X"); }, "ABC X", 6, 5},
        {"type in the middle", "ABC", [](Keys& k) { press_keys(k, 1, "X"); }, "AXBC", 3, 4},
        {"type with 80 characters", eighty, [](Keys& k) { k.extended(scan_end).type("Y"); }, eighty,
         80, 80},
        {"type in column 80", "AB", [](Keys& k) { press_keys(k, 79, "Z"); },
         "AB" + std::string(77, ' ') + "Z", 80, 80},
        {"tab in column 1", "ABC", [](Keys& k) { k.key(9); }, "        ABC", 9, 11},
        {"tab in column 12", "ABCDEFGHIJK", [](Keys& k) { press_keys(k, 11, "\t"); }, "ABCDEFGHIJK",
         17, 16},
        {"tab moves the text right", "ABCDEF", [](Keys& k) { press_keys(k, 2, "\t"); },
         "AB      CDEF", 9, 12},
        {"tab drops blanks past 80", std::string(78, 'T'), [](Keys& k) { press_keys(k, 74, "\t"); },
         std::string(74, 'T') + "  TTTT", 77, 80},
        {"backspace in column 1", "ABC", [](Keys& k) { k.key(8); }, "ABC", 1, 3},
        {"backspace beyond the end moves only", "ABC", [](Keys& k) { press_keys(k, 9, "\b"); },
         "ABC", 9, 3},
        {"backspace", "ABC", [](Keys& k) { press_keys(k, 2, "\b"); }, "AC", 2, 2},
        {"del", "ABC", [](Keys& k) { k.extended(scan_right).extended(scan_delete); }, "AC", 2, 2},
        {"del at the end", "ABC", [](Keys& k) { k.extended(scan_end).extended(scan_delete); },
         "ABC", 4, 3},
        {"same length change", "ABC", [](Keys& k) { k.extended(scan_delete).type("X"); }, "XBC", 2,
         3},
    };
    for (const LineCase& c : cases) {
        SessionDir dir;
        Keys keys = edit_text(dir, c.line + "\r\nNEXT\r\n");
        c.press(keys);
        run_session(keys);
        EXPECT_EQ(screen_row_trimmed(2), c.row) << c.name;
        EXPECT_EQ(screen.cursor_column, c.column) << c.name;
        EXPECT_EQ(editor.edit_len, c.edit_len) << c.name;
        EXPECT_EQ(screen_row_trimmed(3), "NEXT") << c.name;

        keys.extended(scan_down);
        run_session(keys);
        std::string committed = c.row;
        committed.resize(static_cast<size_t>(c.edit_len), ' ');
        EXPECT_EQ(source_text(), committed + "\r\nNEXT\r\n") << c.name;
        EXPECT_EQ(screen_row_trimmed(2), c.row) << c.name;
        EXPECT_EQ(screen.cursor_row, 3) << c.name;
    }
}

TEST(LineEditing, HorizontalKeysNeverCommit) {
    SessionDir dir;
    Keys keys = edit_text(dir, "ABC\r\n");
    keys.type("X").extended(scan_right).extended(scan_left).extended(scan_home).extended(scan_end);
    run_session(keys);
    EXPECT_EQ(source_text(), "ABC\r\n");
    EXPECT_TRUE(editor.line_modified);
}

struct LineKeyCase {
    const char* name;
    std::string text;
    void (*press)(Keys&);
    std::string result;  // the store afterwards
    int row;             // the cursor afterwards
    int column;
    int line;
};

TEST(LineKeys, EnterInsAndCtrlBackspace) {
    const LineKeyCase cases[] = {
        {"enter in the middle opens a line below", "AAA\r\nBBB\r\n",
         [](Keys& k) { k.extended(scan_right).enter(); }, "AAA\r\n\r\nBBB\r\n", 3, 1, 2},
        {"enter keeps a typed change", "AAA\r\nBBB\r\n", [](Keys& k) { k.type("X").enter(); },
         "XAAA\r\n\r\nBBB\r\n", 3, 1, 2},
        {"enter on the end line appends two lines", "AAA\r\n",
         [](Keys& k) { k.extended(scan_down).enter(); }, "AAA\r\n\r\n\r\n", 4, 1, 3},
        {"enter on the empty text", "", [](Keys& k) { k.enter(); }, "\r\n\r\n", 3, 1, 2},
        {"ins opens a line above", "AAA\r\nBBB\r\n",
         [](Keys& k) { k.extended(scan_down).extended(scan_right).extended(scan_insert); },
         "AAA\r\n\r\nBBB\r\n", 3, 1, 2},
        {"ins on a modified line only commits", "AAA\r\nBBB\r\n",
         [](Keys& k) { k.type("X").extended(scan_insert); }, "XAAA\r\nBBB\r\n", 2, 2, 1},
        {"a second ins opens the line", "AAA\r\nBBB\r\n",
         [](Keys& k) { k.type("X").extended(scan_insert).extended(scan_insert); },
         "\r\nXAAA\r\nBBB\r\n", 2, 1, 1},
        {"ins on the end line", "AAA\r\n",
         [](Keys& k) { k.extended(scan_down).extended(scan_insert); }, "AAA\r\n\r\n", 3, 1, 2},
        {"ctrl+backspace on the last line", "AAA\r\nBBB\r\n",
         [](Keys& k) { k.extended(scan_down).key(127); }, "AAA\r\n", 3, 1, 2},
        {"ctrl+backspace on the end line", "AAA\r\n",
         [](Keys& k) { k.extended(scan_down).key(127); }, "AAA\r\n", 3, 1, 2},
        {"ctrl+backspace on typed text on the end line", "AAA\r\n",
         [](Keys& k) { k.extended(scan_down).type("ZZ").key(127); }, "AAA\r\n", 3, 3, 2},
        {"ctrl+backspace keeps the column", "AAA\r\nBBB\r\nCCC\r\n",
         [](Keys& k) { k.extended(scan_right).extended(scan_right).key(127); }, "BBB\r\nCCC\r\n", 2,
         3, 1},
        {"ctrl+backspace of a modified line", "AAA\r\nBBB\r\n",
         [](Keys& k) { k.type("XYZ").key(127); }, "BBB\r\n", 2, 4, 1},
    };
    for (const LineKeyCase& c : cases) {
        SessionDir dir;
        Keys keys = c.text.empty() ? Keys{}.type("E") : edit_text(dir, c.text);
        c.press(keys);
        run_session(keys);
        EXPECT_EQ(source_text(), c.result) << c.name;
        EXPECT_EQ(screen.cursor_row, c.row) << c.name;
        EXPECT_EQ(screen.cursor_column, c.column) << c.name;
        EXPECT_EQ(cursor_line_number(), c.line) << c.name;
        // The window shows the store.
        std::string shown;
        for (int r = 2; r <= 25; ++r) {
            if (screen_row_trimmed(r).empty() && shown.size() + 2 > c.result.size()) break;
            shown += screen_row_trimmed(r) + "\r\n";
        }
        EXPECT_EQ(shown, c.result) << c.name << "\n" << screen_dump();
    }
}

TEST(LineKeys, CtrlBackspaceBringsTheNextLineIntoRow25) {
    SessionDir dir;
    Keys keys = edit_text(dir, numbered_lines(30));
    keys.extended(scan_down).key(127);
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(2), "LINE 1");
    EXPECT_EQ(screen_row_trimmed(3), "LINE 3");
    EXPECT_EQ(screen_row_trimmed(24), "LINE 24");
    EXPECT_EQ(screen_row_trimmed(25), "LINE 25") << screen_dump();
}

TEST(LineKeys, EnterOnRow25ScrollsAndOpensTheLineThere) {
    SessionDir dir;
    Keys keys = edit_text(dir, numbered_lines(30));
    repeat(keys, scan_down, 23);
    keys.enter();
    run_session(keys);
    EXPECT_EQ(screen.cursor_row, 25);
    EXPECT_EQ(screen_row_trimmed(2), "LINE 2");
    EXPECT_EQ(screen_row_trimmed(24), "LINE 24");
    EXPECT_EQ(screen_row_trimmed(25), "");
    EXPECT_EQ(cursor_line_number(), 25);
    keys.extended(scan_down);
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(25), "LINE 25");
}

struct MarkCase {
    const char* name;
    void (*press)(Keys&);  // on line 2, in front of the block (lines 5 and 6)
    int first_line;        // the block's lines afterwards
};

TEST(BlockMarks, KeptThroughEditsBeforeTheBlock) {
    const MarkCase cases[] = {
        {"shorter line", [](Keys& k) { k.extended(scan_delete).extended(scan_delete); }, 5},
        {"longer line", [](Keys& k) { k.type("LONGER"); }, 5},
        {"enter", [](Keys& k) { k.enter(); }, 6},
        {"ins", [](Keys& k) { k.extended(scan_insert); }, 6},
        {"ctrl+backspace", [](Keys& k) { k.key(127); }, 4},
        {"enter on the line above the block",
         [](Keys& k) {
             repeat(k, scan_down, 2);
             k.enter();
         },
         6},
        {"edits after the block",
         [](Keys& k) {
             repeat(k, scan_down, 6);
             k.type("X").enter();
         },
         5},
    };
    for (const MarkCase& c : cases) {
        SessionDir dir;
        Keys keys = edit_text(dir, numbered_lines(10));
        repeat(keys, scan_down, 4);
        keys.key(ctrl_s).extended(scan_down).key(ctrl_e);
        repeat(keys, scan_up, 4);
        c.press(keys);
        keys.extended(scan_down);
        run_session(keys);
        const std::string text = source_text();
        ASSERT_TRUE(editor.block_marked) << c.name;
        EXPECT_EQ(linear_index(editor.block_start), line_start(text, c.first_line)) << c.name;
        EXPECT_EQ(linear_index(editor.block_end), line_start(text, c.first_line + 2) - 1) << c.name;
        EXPECT_EQ(text.substr(line_start(text, c.first_line), 14), "LINE 5\r\nLINE 6") << c.name;
    }
}

// A text whose line `line` starts 4 bytes before the end of storage block 1.
std::string boundary_text() {
    std::string text;
    while (text.size() < 65530 - 10) text += "FILLER  \r\n";
    text += std::string(65530 - text.size() - 2, 'F') + "\r\n";
    return text + "EDGE LINE\r\nAFTER\r\n";
}

struct BoundaryCase {
    const char* name;
    void (*press)(Keys&);
    const char* edited;  // the line afterwards
};

TEST(Commit, LineAcrossTheStorageBlockBoundary) {
    const BoundaryCase cases[] = {
        {"same length", [](Keys& k) { k.extended(scan_delete).type("X"); }, "XDGE LINE"},
        {"longer", [](Keys& k) { k.type("LONGER "); }, "LONGER EDGE LINE"},
        {"shorter", [](Keys& k) { repeat(k, scan_delete, 5); }, "LINE"},
        {"emptied", [](Keys& k) { repeat(k, scan_delete, 9); }, ""},
    };
    const std::string original = boundary_text();
    ASSERT_EQ(line_start(original, 6554), 65530u);
    for (const BoundaryCase& c : cases) {
        SessionDir dir;
        Keys keys = edit_text(dir, original);
        keys.key(ctrl_l).type("F").type("EDGE").enter().escape();
        c.press(keys);
        keys.extended(scan_down);
        run_session(keys);
        std::string expected = original.substr(0, 65530) + c.edited + "\r\nAFTER\r\n";
        EXPECT_EQ(source_text(), expected) << c.name;
        EXPECT_EQ(source_buffer.end1, 65534) << c.name;
        EXPECT_EQ(source_buffer.end2, expected.size() - 65534) << c.name;
        EXPECT_EQ(screen_row_trimmed(13), "AFTER") << c.name << "\n" << screen_dump();
    }
}

}  // namespace
