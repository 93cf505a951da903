// Texts the editor did not write: control and high bytes, bare LF line ends,
// a last line without CR LF, a lone CR, and lines longer than the buffer.
#include <gtest/gtest.h>

#include "editor/editor_state.h"
#include "editor_session.h"
#include "platform/screen.h"

namespace {

TEST(OddText, ControlAndHighBytesAreShownAsGlyphs) {
    SessionDir dir;
    const std::string line(
        "A\0B\tC\x1a"
        "D\xc8"
        "E",
        9);
    run_session(edit_text(dir, line + "\r\nNEXT\r\n"));
    EXPECT_EQ(screen_row_trimmed(2), line);
    EXPECT_EQ(screen_row_trimmed(3), "NEXT");
}

TEST(OddText, BareLineFeedsAndAMissingLastLineEndMoveWithoutHarm) {
    SessionDir dir;
    const std::string text = "ONE\nTWO\r\n\nTHREE";
    Keys keys = edit_text(dir, text);
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(2), "ONE");
    EXPECT_EQ(screen_row_trimmed(3), "TWO");
    EXPECT_EQ(screen_row_trimmed(4), "");
    EXPECT_EQ(screen_row_trimmed(5), "THREE");
    repeat(keys, scan_down, 6);
    run_session(keys);
    EXPECT_EQ(screen.cursor_row, 6);  // the end line
    repeat(keys, scan_up, 6).extended(scan_page_down).extended(scan_page_up);
    run_session(keys);
    EXPECT_EQ(screen.cursor_row, 2);
    EXPECT_EQ(source_text(), text);
}

struct OddEditCase {
    const char* name;
    std::string text;
    void (*press)(Keys&);
    std::string result;
};

TEST(OddText, EditsKeepWhatTheBufferDoesNotHold) {
    const std::string hundred =
        "0123456789012345678901234567890123456789012345678901234567890123456789"
        "012345678901234567890123456789";
    const OddEditCase cases[] = {
        {"bare LF stays", "ONE\nTWO\r\n", [](Keys& k) { k.type("X").extended(scan_down); },
         "XONE\nTWO\r\n"},
        {"last line gets its CR LF", "ONE\r\nLAST",
         [](Keys& k) { k.extended(scan_down).type("X").extended(scan_up); }, "ONE\r\nXLAST\r\n"},
        {"typing on the end line ends the last line first", "AAA",
         [](Keys& k) { k.extended(scan_down).type("B").extended(scan_up); }, "AAA\r\nB\r\n"},
        {"enter on a last line without CR LF", "AAA", [](Keys& k) { k.enter(); }, "AAA\r\n\r\n"},
        {"ins on the end line after it", "AAA",
         [](Keys& k) { k.extended(scan_down).extended(scan_insert); }, "AAA\r\n\r\n"},
        {"ctrl+backspace on it", "AAA\r\nBBB", [](Keys& k) { k.extended(scan_down).key(127); },
         "AAA\r\n"},
        {"lone CR keeps the rest", std::string("AB\rCD\r\n"),
         [](Keys& k) { k.type("X").extended(scan_down); }, "XAB\rCD\r\n"},
        {"long line: del keeps the end", hundred + "\r\nNEXT\r\n",
         [](Keys& k) { k.extended(scan_delete).extended(scan_delete).extended(scan_down); },
         hundred.substr(2) + "\r\nNEXT\r\n"},
        {"long line: no typing while it holds 80 characters or more", hundred + "\r\nNEXT\r\n",
         [](Keys& k) {
             repeat(k, scan_delete, 3);
             k.type("XYZ").extended(scan_down);
         },
         hundred.substr(3) + "\r\nNEXT\r\n"},
        {"long line: typing once it is shorter", hundred.substr(0, 83) + "\r\nNEXT\r\n",
         [](Keys& k) {
             repeat(k, scan_delete, 4);
             k.type("XY").extended(scan_down);
         },
         "X" + hundred.substr(4, 79) + "\r\nNEXT\r\n"},
        {"long line: del on the last shown character", hundred + "\r\n",
         [](Keys& k) {
             repeat(k, scan_right, 79);
             k.extended(scan_delete).extended(scan_down);
         },
         hundred.substr(0, 79) + hundred.substr(80) + "\r\n"},
        {"long line: two commits", hundred + "\r\n",
         [](Keys& k) {
             k.extended(scan_delete).extended(scan_down).extended(scan_up).extended(scan_end);
             k.key(8).extended(scan_down);
         },
         hundred.substr(1, 78) + hundred.substr(80) + "\r\n"},
        {"long line: ctrl+backspace removes it whole", "A\r\n" + hundred + "\r\nB\r\n",
         [](Keys& k) { k.extended(scan_down).key(127); }, "A\r\nB\r\n"},
    };
    for (const OddEditCase& c : cases) {
        SessionDir dir;
        Keys keys = edit_text(dir, c.text);
        c.press(keys);
        run_session(keys);
        EXPECT_EQ(source_text(), c.result) << c.name;
    }
}

TEST(OddText, LongLineRowShowsTheStoredEndWhileEditing) {
    SessionDir dir;
    std::string line;
    for (int k = 0; k < 100; ++k) line.push_back(static_cast<char>('0' + k % 43));
    Keys keys = edit_text(dir, line + "\r\n");
    repeat(keys, scan_delete, 4);
    run_session(keys);
    EXPECT_EQ(screen_row_text(2), line.substr(4, 80));
    EXPECT_EQ(editor.edit_len, 81);  // the buffer took the next stored characters
    keys.extended(scan_end);
    run_session(keys);
    EXPECT_EQ(screen.cursor_column, 80);
    repeat(keys, scan_delete, 1).extended(scan_down);
    run_session(keys);
    EXPECT_EQ(source_text(), line.substr(4, 79) + line.substr(84) + "\r\n");
}

}  // namespace
