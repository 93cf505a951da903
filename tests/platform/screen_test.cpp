#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void fill_rows() {
    screen_reset();
    for (int r = 1; r <= screen_rows; ++r) {
        for (int c = 1; c <= screen_columns; ++c) {
            screen_put_cell(r, c, static_cast<uint8_t>('A' + (r - 1) % 26), attribute_normal);
        }
    }
}

char row_letter(int row) {
    return screen_row_text(row)[0];
}

TEST(Screen, TeletypeWrapsAndScrollsAtTheBottom) {
    screen_reset();
    screen_set_cursor(25, 79);
    screen_teletype('X');
    screen_teletype('Y');  // column 80, then wrap: the screen scrolls
    EXPECT_EQ(screen_row_text(24).substr(78, 2), "XY");
    EXPECT_EQ(screen_row_trimmed(25), "");
    EXPECT_EQ(screen.cursor_row, 25);
    EXPECT_EQ(screen.cursor_column, 1);

    screen_teletype('Q');
    screen_teletype('\b');
    screen_teletype('R');
    screen_teletype('\r');
    screen_teletype('S');
    screen_teletype(7);  // the bell writes nothing
    EXPECT_EQ(screen_row_trimmed(25), "S");
}

TEST(Screen, TeletypeGlyphWritesControlBytesAsCells) {
    screen_reset();
    for (uint8_t c : {uint8_t{13}, uint8_t{10}, uint8_t{8}, uint8_t{7}, uint8_t{0}}) {
        screen_put_teletype_glyph(c);
    }
    EXPECT_EQ(screen_row_text(1).substr(0, 5), std::string("\r\n\b\a\0", 5));
    EXPECT_EQ(screen.cursor_column, 6);
}

TEST(Screen, ScrollWindows) {
    struct Case {
        const char* name;
        bool up;
        int top, bottom, count;
        const char* letters;  // first letter of rows 1..6 afterwards ('.' blank)
    };
    const Case cases[] = {
        {"up one", true, 2, 5, 1, "ACDE.F"},
        {"down one", false, 2, 5, 1, "A.BCDF"},
        {"clear", true, 2, 5, 0, "A....F"},
        {"more than the height clears", false, 2, 5, 9, "A....F"},
        {"up two", true, 1, 6, 2, "CDEF.."},
    };
    for (const Case& c : cases) {
        fill_rows();
        if (c.up) {
            screen_scroll_up(c.top, 1, c.bottom, 80, c.count, attribute_normal);
        } else {
            screen_scroll_down(c.top, 1, c.bottom, 80, c.count, attribute_normal);
        }
        std::string letters;
        for (int r = 1; r <= 6; ++r) letters += row_letter(r) == ' ' ? '.' : row_letter(r);
        EXPECT_EQ(letters, c.letters) << c.name;
    }
    // A window narrower than the row leaves the columns outside it alone.
    fill_rows();
    screen_scroll_up(1, 10, 25, 20, 1, attribute_normal);
    EXPECT_EQ(screen_row_text(1)[8], 'A');
    EXPECT_EQ(screen_row_text(1)[9], 'B');
    EXPECT_EQ(screen_row_text(1)[20], 'A');
}

TEST(Screen, ConsoleTabColumns) {
    screen_reset();
    console_print("ABC");
    console_tab(20);
    console_print("X");
    EXPECT_EQ(screen_row_text(1).substr(0, 20), "ABC" + std::string(16, ' ') + "X");
    console_tab(10);  // past column 10: a new row first
    console_print("Y");
    EXPECT_EQ(screen_row_text(2).substr(0, 10), std::string(9, ' ') + "Y");
    console_tab(0);  // always a new row
    EXPECT_EQ(screen.cursor_row, 3);
    EXPECT_EQ(screen.cursor_column, 1);
}

TEST(Screen, ColourAndChangedRows) {
    screen_reset();
    for (bool& changed : screen.row_changed) changed = false;
    console_set_colour(attribute_bright);
    console_print("T");
    EXPECT_EQ(screen_attribute_at(1, 1), attribute_bright);
    EXPECT_TRUE(screen.row_changed[0]);
    EXPECT_FALSE(screen.row_changed[1]);
    // Writing the same cell again is not a change.
    screen.row_changed[0] = false;
    screen_put_cell(1, 1, 'T', attribute_bright);
    EXPECT_FALSE(screen.row_changed[0]);
    console_set_colour(attribute_normal);
}

// Only a clear of the whole screen starts a new page for a shorter
// terminal's view; scrolling, even all of it, does not.
TEST(Screen, ClearingTheWholeScreenIsANewPage) {
    screen_reset();
    EXPECT_TRUE(screen.cleared);
    screen.cleared = false;
    screen_scroll_up(1, 1, screen_rows, screen_columns, 1, attribute_normal);
    screen_scroll_up(2, 1, screen_rows, screen_columns, 0, attribute_normal);
    screen_set_cursor(25, 1);
    for (int k = 0; k < 30; ++k) console_end_row();
    EXPECT_FALSE(screen.cleared);
    screen_clear();
    EXPECT_TRUE(screen.cleared);
    EXPECT_EQ(screen.cursor_row, 1);
}

}  // namespace
