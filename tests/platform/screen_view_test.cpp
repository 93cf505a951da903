#include "platform/screen_view.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ViewCase {
    int cursor_row;
    int kept_rows;
    ScreenView previous;
    int visible_rows;
    int top;
};

TEST(ScreenView, TheWindowHoldsTheCursorRowAndMovesAsLittleAsItMust) {
    constexpr ViewCase cases[] = {
        // 24 rows: rows 1-24 until the cursor reaches row 25, then 2-25
        // until it comes back to row 1.
        {1, 0, {0, 1}, 24, 1},
        {24, 0, {0, 1}, 24, 1},
        {25, 0, {0, 1}, 24, 2},
        {25, 0, {0, 2}, 24, 2},
        {24, 0, {0, 2}, 24, 2},
        {2, 0, {0, 2}, 24, 2},
        {1, 0, {0, 2}, 24, 1},
        // The header kept: row 1, then rows 2-24 or 3-25.
        {2, 1, {1, 2}, 24, 2},
        {24, 1, {1, 2}, 24, 2},
        {25, 1, {1, 2}, 24, 3},
        {3, 1, {1, 3}, 24, 3},
        {2, 1, {1, 3}, 24, 2},
        {1, 1, {1, 3}, 24, 3},  // the cursor on the header moves nothing
        // The header kept from now on, or no longer: as many rows as before
        // stay hidden above the window.
        {2, 1, {0, 1}, 24, 2},
        {24, 1, {0, 2}, 24, 3},
        {6, 0, {1, 2}, 24, 1},
        {6, 0, {1, 3}, 24, 2},
        {6, 0, screen_view_start, 24, 1},
        {6, 1, screen_view_start, 24, 2},
        // 25 rows and more: the whole model, whatever came before.
        {25, 0, {0, 1}, 25, 1},
        {25, 0, {0, 2}, 25, 1},
        {1, 0, {0, 2}, 40, 1},
        {25, 1, {1, 3}, 25, 2},
        // Fewer rows: the same rule over a smaller window.
        {20, 0, {0, 1}, 10, 11},
        {12, 0, {0, 11}, 10, 11},
        {10, 0, {0, 11}, 10, 10},
        {25, 0, {0, 10}, 10, 16},
        {1, 0, {0, 16}, 10, 1},
        {13, 0, {0, 1}, 1, 13},
        {13, 1, {0, 1}, 1, 13},  // no room for the kept row: the cursor's row only
        // A previous top that no longer fits (the terminal grew) is pulled
        // back so that the window ends at row 25 at most.
        {25, 0, {0, 20}, 10, 16},
        {16, 0, {0, 20}, 10, 16},
    };
    for (const ViewCase& c : cases) {
        EXPECT_EQ(screen_view(c.cursor_row, c.kept_rows, c.previous, c.visible_rows).top, c.top)
            << "cursor row " << c.cursor_row << ", " << c.kept_rows << " kept, previous top "
            << c.previous.top << " after " << c.previous.kept_rows << " kept, " << c.visible_rows
            << " rows";
    }
}

// The model rows on the terminal's rows, as "1 3-25" would list them.
std::string rows_shown(const ScreenView& view, int visible_rows) {
    std::string shown;
    for (int line = 0; line < visible_rows; ++line) {
        shown += std::to_string(screen_view_row(view, line)) + " ";
    }
    return shown;
}

TEST(ScreenView, RowsAndLinesMapBothWays) {
    const ScreenView plain = screen_view(25, 0, screen_view_start, 24);
    const ScreenView header = screen_view(25, 1, {1, 2}, 24);
    std::string from_2, from_3 = "1 ";
    for (int row = 2; row <= 25; ++row) from_2 += std::to_string(row) + " ";
    for (int row = 3; row <= 25; ++row) from_3 += std::to_string(row) + " ";
    EXPECT_EQ(rows_shown(plain, 24), from_2);
    EXPECT_EQ(rows_shown(header, 24), from_3);
    EXPECT_EQ(screen_view_line(plain, 24, 1), -1);
    EXPECT_EQ(screen_view_line(plain, 24, 2), 0);
    EXPECT_EQ(screen_view_line(plain, 24, 25), 23);
    EXPECT_EQ(screen_view_line(header, 24, 1), 0);
    EXPECT_EQ(screen_view_line(header, 24, 2), -1);
    EXPECT_EQ(screen_view_line(header, 24, 3), 1);
    EXPECT_EQ(screen_view_line(header, 24, 25), 23);
    const ScreenView whole = screen_view(25, 1, {1, 3}, 25);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(screen_view_line(whole, 25, row), row - 1);
        EXPECT_EQ(screen_view_row(whole, row - 1), row);
    }
}

}  // namespace
