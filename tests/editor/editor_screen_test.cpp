// The editor's screen: header, window, cursor, and opening and leaving.
#include <gtest/gtest.h>

#include "core/shared_state.h"
#include "editor/editor_state.h"
#include "editor_session.h"
#include "platform/screen.h"

namespace {

const char help[] = "[CTRL] [L]LABELS  [S]BLK.START  [E]BLK.END  [B]BLOCK  [P]IMPORT";

TEST(EditorScreen, HeaderWindowAndBlockCursor) {
    SessionDir dir;
    run_session(edit_text(dir, "FIRST\r\nSECOND\r\n"));
    EXPECT_EQ(screen_row_trimmed(1), std::string("\"TEST.SRC\"       ") + help) << screen_dump();
    EXPECT_EQ(screen_attribute_at(1, 1), attribute_bright);
    EXPECT_EQ(screen_attribute_at(1, 18), attribute_bright);
    EXPECT_EQ(screen_row_trimmed(2), "FIRST");
    EXPECT_EQ(screen_row_trimmed(3), "SECOND");
    EXPECT_EQ(screen_row_trimmed(4), "");
    EXPECT_EQ(screen_attribute_at(2, 1), attribute_normal);
    EXPECT_EQ(screen.cursor_row, 2);
    EXPECT_EQ(screen.cursor_column, 1);
    EXPECT_TRUE(screen.cursor_visible);
    EXPECT_EQ(screen.cursor_start_line, 0);
    EXPECT_EQ(screen.cursor_end_line, shared.cursor_end_line);
}

TEST(EditorScreen, EmptyTextNothingMoves) {
    SessionDir dir;
    Keys keys = Keys{}.type("E");
    keys.extended(scan_down).extended(scan_up).extended(scan_page_down).extended(scan_page_up);
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1), std::string("\"\"               ") + help);
    for (int r = 2; r <= 25; ++r) EXPECT_EQ(screen_row_trimmed(r), "") << r;
    EXPECT_EQ(screen.cursor_row, 2);
    EXPECT_EQ(screen.cursor_column, 1);
    EXPECT_EQ(linear_index(editor.cursor_line), 0u);
    EXPECT_EQ(source_buffer.length, 0u);
}

TEST(EditorScreen, LettersSharingCursorKeyCodesAreTyped) {
    SessionDir dir;
    Keys keys = edit_text(dir, "\r\n");
    keys.type("KMGOPHQIRS").extended(scan_left).extended(scan_left).type("x");
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(2), "KMGOPHQIxRS");
    EXPECT_EQ(screen.cursor_column, 10);
}

TEST(EditorScreen, LongLinesShowTheirFirstCharacters) {
    SessionDir dir;
    const std::string eighty(80, 'A');
    const std::string hundred = std::string(79, 'B') + "CDEFGHIJKLMNOPQRSTUV";
    run_session(edit_text(dir, eighty + "\r\n" + hundred + "\r\nNEXT\r\n"));
    EXPECT_EQ(screen_row_text(2), eighty);
    EXPECT_EQ(screen_row_text(3), hundred.substr(0, 80));
    EXPECT_EQ(screen_row_trimmed(4), "NEXT");  // each line keeps its own row
}

TEST(EditorScreen, BlockLinesShowTheBarAndLoseTheirEightiethCharacter) {
    SessionDir dir;
    const std::string eighty = std::string(79, 'A') + "Z";
    Keys keys = edit_text(dir, "BEFORE\r\n" + eighty + "\r\nAFTER\r\n");
    keys.extended(scan_down).key(ctrl_s).key(ctrl_e);
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(2), "BEFORE");
    EXPECT_EQ(screen_row_text(3), "\xB3" + std::string(79, 'A'));
    EXPECT_EQ(screen_row_trimmed(4), "AFTER");
}

struct ColumnCase {
    const char* name;
    const char* line;
    int rights;    // Right presses before the last key
    uint8_t last;  // scan code of the last key, 0 none
    int column;
};

TEST(EditorScreen, HorizontalMovesClampTheColumn) {
    const std::string eighty(80, 'E');
    const ColumnCase cases[] = {
        {"right stops at 80", "ABC", 100, 0, 80},
        {"left stops at 1", "ABC", 0, scan_left, 1},
        {"end after the characters", "ABCDEFGHIJ", 0, scan_end, 11},
        {"end on 80 characters", eighty.c_str(), 0, scan_end, 80},
        {"end on an empty line", "", 5, scan_end, 1},
        {"home", "ABC", 30, scan_home, 1},
    };
    for (const ColumnCase& c : cases) {
        SessionDir dir;
        Keys keys = edit_text(dir, std::string(c.line) + "\r\nNEXT\r\n");
        repeat(keys, scan_right, c.rights);
        if (c.last != 0) keys.extended(c.last);
        run_session(keys);
        EXPECT_EQ(screen.cursor_column, c.column) << c.name;
        EXPECT_EQ(screen.cursor_row, 2) << c.name;
        EXPECT_EQ(source_text(), std::string(c.line) + "\r\nNEXT\r\n") << c.name;
    }
}

TEST(EditorScreen, EscapeCommitsClearsTheScreenAndRestoresTheCursor) {
    SessionDir dir;
    Keys keys = edit_text(dir, "ONE\r\n");
    keys.type("X").escape();
    run_session(keys);
    EXPECT_EQ(source_text(), "XONE\r\n");
    EXPECT_EQ(screen_row_trimmed(1), "QUILLMOR  -  MC68705 DEVELOPMENT SYSTEM  XV1.3")
        << screen_dump();
    EXPECT_EQ(screen_attribute_at(1, 1), attribute_bright);
    EXPECT_EQ(screen_row_trimmed(7), "");
    EXPECT_EQ(screen.cursor_start_line, shared.cursor_start_line);
    EXPECT_FALSE(editor.block_marked);
}

}  // namespace

// The editor and the listing view keep their header row in view on a
// terminal one row short of the screen; the rest of the program scrolls as
// one screen.
TEST(EditorScreen, HeaderRowKeptInViewOnlyWhileTheEditorRuns) {
    struct Case {
        const char* what;
        Keys keys;
        int kept_rows;
    };
    SessionDir dir;
    const Case cases[] = {
        {"main menu", Keys{}, 0},
        {"editor", edit_text(dir, "FIRST\r\n"), 1},
        {"editor left", edit_text(dir, "FIRST\r\n").escape(), 0},
        {"listing view", Keys{}.type("V"), 1},
        {"listing view left", Keys{}.type("V").escape(), 0},
        {"label menu", edit_text(dir, "FIRST\r\n").key(ctrl_l), 1},
    };
    for (const Case& c : cases) {
        run_session(c.keys);
        EXPECT_EQ(screen.kept_rows, c.kept_rows) << c.what << "\n" << screen_dump();
    }
}
