// What a terminal with fewer rows than the screen model shows of it: the
// rows the model keeps in view at its top (the editor's header), then a
// window of consecutive rows that always holds the cursor's row and moves by
// as little as it must. Knows nothing of the terminal itself, so the
// arithmetic can be checked on its own.
#pragma once

struct ScreenView {
    int kept_rows;  // model rows 1..kept_rows stand on the terminal's first rows
    int top;        // the model row on the terminal row after them
};

// The view of a terminal of `visible_rows` rows, the cursor on `cursor_row`
// (where it stands, shown or hidden), `kept_rows` asked for by the model and
// `previous` the view until now. The window stays where it is while it
// holds the cursor's row (or the cursor is on a kept row); otherwise it
// moves just far enough to hold it. When the kept rows change, the window
// keeps as many rows hidden above it as before. A terminal of 25 rows or
// more shows the model as it is.
ScreenView screen_view(int cursor_row, int kept_rows, const ScreenView& previous, int visible_rows);
// The view of a new page (a cleared screen): the window at its top.
constexpr ScreenView screen_view_start = {0, 1};
// The model row (1..25) on terminal row `line` (0-based).
int screen_view_row(const ScreenView& view, int line);
// The terminal row (0-based) that shows model row `row`, or -1 when the
// view does not hold it.
int screen_view_line(const ScreenView& view, int visible_rows, int row);
