// Vertical movement, scrolling, paging and window positioning.
#include <gtest/gtest.h>

#include <iterator>

#include "editor/editor_state.h"
#include "editor_session.h"
#include "platform/screen.h"

namespace {

TEST(Scrolling, DownOnRow25AndUpOnRow2ScrollTheWindowOnly) {
    SessionDir dir;
    Keys keys = edit_text(dir, numbered_lines(30));
    repeat(keys, scan_down, 24);
    run_session(keys);
    const std::string header = screen_row_text(1);
    EXPECT_EQ(screen.cursor_row, 25);
    EXPECT_EQ(screen_row_trimmed(2), "LINE 2") << screen_dump();
    EXPECT_EQ(screen_row_trimmed(24), "LINE 24");
    EXPECT_EQ(screen_row_trimmed(25), "LINE 25");
    EXPECT_EQ(cursor_line_number(), 25);

    repeat(keys, scan_up, 24);
    run_session(keys);
    EXPECT_EQ(screen_row_text(1), header);
    EXPECT_EQ(screen.cursor_row, 2);
    EXPECT_EQ(screen_row_trimmed(2), "LINE 1") << screen_dump();
    EXPECT_EQ(screen_row_trimmed(3), "LINE 2");
    EXPECT_EQ(screen_row_trimmed(25), "LINE 24");
    EXPECT_EQ(cursor_line_number(), 1);
}

struct PageCase {
    const char* name;
    int lines;     // text of LINE 1 .. LINE n
    int downs;     // Down presses first (after 4 Right presses: column 5)
    int ups;       // then Up presses
    uint8_t page;  // scan code of Page Down or Page Up
    int presses;
    int row;  // cursor afterwards
    int column;
    int line;         // cursor line number; lines + 1 is the end line
    const char* top;  // row 2 afterwards
};

TEST(Paging, PageDownAndPageUp) {
    const PageCase cases[] = {
        {"30 lines from row 2: drawing reaches the end", 30, 0, 0, scan_page_down, 1, 10, 5, 31,
         "LINE 23"},
        {"10 lines: the skip stops at the end", 10, 0, 0, scan_page_down, 1, 12, 1, 11, "LINE 1"},
        {"text ends on this screen", 20, 8, 0, scan_page_down, 1, 22, 1, 21, "LINE 1"},
        {"60 lines from row 2", 60, 0, 0, scan_page_down, 1, 2, 5, 23, "LINE 23"},
        {"60 lines from row 5", 60, 3, 0, scan_page_down, 1, 5, 5, 26, "LINE 23"},
        {"60 lines from row 24", 60, 22, 0, scan_page_down, 1, 24, 5, 45, "LINE 23"},
        {"60 lines from row 25", 60, 23, 0, scan_page_down, 1, 25, 5, 46, "LINE 23"},
        {"page ends with row 25 full: one scroll", 46, 0, 0, scan_page_down, 1, 25, 5, 47,
         "LINE 24"},
        {"on the end line nothing happens", 3, 3, 0, scan_page_down, 1, 5, 5, 4, "LINE 1"},
        {"page up from line 15 reaches the start", 30, 14, 0, scan_page_up, 1, 2, 1, 1, "LINE 1"},
        {"page up from row 25 of line 50", 60, 49, 0, scan_page_up, 1, 25, 5, 28, "LINE 5"},
        {"page up from row 2 of line 27", 60, 49, 23, scan_page_up, 1, 2, 5, 5, "LINE 5"},
        {"second page up reaches the start", 60, 49, 0, scan_page_up, 2, 2, 1, 1, "LINE 1"},
        {"page up on the first line", 30, 0, 0, scan_page_up, 1, 2, 5, 1, "LINE 1"},
    };
    for (const PageCase& c : cases) {
        SessionDir dir;
        Keys keys = edit_text(dir, numbered_lines(c.lines));
        repeat(keys, scan_right, 4);
        repeat(keys, scan_down, c.downs);
        repeat(keys, scan_up, c.ups);
        repeat(keys, c.page, c.presses);
        run_session(keys);
        EXPECT_EQ(screen.cursor_row, c.row) << c.name << "\n" << screen_dump();
        EXPECT_EQ(screen.cursor_column, c.column) << c.name;
        EXPECT_EQ(cursor_line_number(), c.line) << c.name;
        EXPECT_EQ(screen_row_trimmed(2), c.top) << c.name;
        // Every row shows the line that the cursor row implies.
        const int top_line = c.line - (c.row - 2);
        for (int r = 2; r <= 25; ++r) {
            const int line = top_line + r - 2;
            const std::string expected = line <= c.lines ? "LINE " + std::to_string(line) : "";
            EXPECT_EQ(screen_row_trimmed(r), expected) << c.name << " row " << r;
        }
    }
}

TEST(Paging, EditLineFollowsTheCursor) {
    SessionDir dir;
    Keys keys = edit_text(dir, numbered_lines(60));
    keys.extended(scan_page_down).type("X");
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(2), "XLINE 23");
}

struct PositionCase {
    int label_line;  // the line holding the label
    int row;         // where position_window puts it
};

// position_window through the label search: up to 10 lines of context above.
TEST(PositionWindow, LineShownWithContextAbove) {
    const PositionCase cases[] = {{1, 2}, {2, 3}, {5, 6}, {10, 11}, {11, 12}, {12, 12}, {40, 12}};
    for (const PositionCase& c : cases) {
        SessionDir dir;
        std::string text;
        for (int k = 1; k <= 60; ++k) {
            text += k == c.label_line ? "TARGET NOP\r\n" : " NOP " + std::to_string(k) + "\r\n";
        }
        Keys keys = edit_text(dir, text);
        keys.key(ctrl_l).type("F").type("TARGET").enter();
        run_session(keys);
        EXPECT_EQ(screen.cursor_row, c.row) << c.label_line << "\n" << screen_dump();
        EXPECT_EQ(screen.cursor_column, 1) << c.label_line;
        EXPECT_EQ(cursor_line_number(), c.label_line);
        EXPECT_EQ(screen_row_trimmed(c.row), "TARGET NOP");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(editor.edit_line), editor.edit_len),
                  "TARGET NOP");
    }
}

struct ErrorLineCase {
    int good_lines;  // valid lines before the failing one
    int row;         // the failing line's row when the editor opens
};

TEST(OpenAtErrorLine, FailingLineWithContextAbove) {
    const ErrorLineCase cases[] = {{0, 2}, {4, 6}, {9, 11}, {10, 12}, {39, 12}};
    for (const ErrorLineCase& c : cases) {
        SessionDir dir;
        std::string text;
        for (int k = 0; k < c.good_lines; ++k) text += " NOP\r\n";
        text += " XYZ\r\n NOP\r\n END\r\n";
        Keys keys = edit_text(dir, text);
        keys.keys.pop_back();  // no E yet: assemble first
        keys.type("A").type("E");
        run_session(keys);
        EXPECT_EQ(screen.cursor_row, c.row) << c.good_lines << "\n" << screen_dump();
        EXPECT_EQ(screen_row_trimmed(c.row), " XYZ");
        EXPECT_EQ(cursor_line_number(), c.good_lines + 1);
    }
}

TEST(OpenAtErrorLine, LeavingClearsTheMarkSoTheNextRunOpensAtTheStart) {
    SessionDir dir;
    std::string text;
    for (int k = 0; k < 20; ++k) text += " NOP\r\n";
    Keys keys = edit_text(dir, text + " XYZ\r\n END\r\n");
    keys.keys.pop_back();
    keys.type("A").type("E");
    run_session(keys);
    ASSERT_EQ(cursor_line_number(), 21);
    keys.escape().type("E");
    run_session(keys);
    EXPECT_EQ(screen.cursor_row, 2);
    EXPECT_EQ(cursor_line_number(), 1);
}

}  // namespace
