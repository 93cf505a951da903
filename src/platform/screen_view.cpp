#include "platform/screen_view.h"

#include "platform/screen.h"

namespace {

int clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

}  // namespace

ScreenView screen_view(int cursor_row, int kept_rows, const ScreenView& previous,
                       int visible_rows) {
    visible_rows = clamp(visible_rows, 1, screen_rows);
    // At least one row of the window, for the cursor.
    const int kept = clamp(kept_rows, 0, visible_rows - 1);
    const int window_rows = visible_rows - kept;
    const int first_top = kept + 1;
    const int last_top = screen_rows - window_rows + 1;
    const int row = clamp(cursor_row, 1, screen_rows);
    int top = clamp(previous.top - previous.kept_rows + kept, first_top, last_top);
    if (row > kept) {
        if (row < top) top = row;
        if (row > top + window_rows - 1) top = row - window_rows + 1;
    }
    return ScreenView{kept, top};
}

int screen_view_row(const ScreenView& view, int line) {
    return line < view.kept_rows ? line + 1 : view.top + line - view.kept_rows;
}

int screen_view_line(const ScreenView& view, int visible_rows, int row) {
    if (row <= view.kept_rows) return row - 1;
    const int line = row - view.top + view.kept_rows;
    return line >= view.kept_rows && line < visible_rows ? line : -1;
}
