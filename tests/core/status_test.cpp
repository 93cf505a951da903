// The result row: the message from column 1 of the cursor's row, the row
// ended, and the failure tone before a failure.
#include "core/status.h"

#include <gtest/gtest.h>

#include "platform/screen.h"
#include "platform/sound.h"

namespace {

TEST(ResultRow, FromColumnOneThenTheNextRow) {
    struct Case {
        void (*show)(std::string_view);
        size_t tones;
    };
    const Case cases[] = {{show_result, 0}, {show_failure, 1}};
    for (const Case& c : cases) {
        screen_reset();
        sound_ring_bell(false);
        sound_clear_record();
        screen_set_cursor(5, 1);
        console_print("IN PROGRESS...");
        c.show(" DONE");
        // The row is not blanked: the result writes over the start of what stood there.
        EXPECT_EQ(screen_row_trimmed(5), " DONEOGRESS...");
        EXPECT_EQ(screen.cursor_row, 6);
        EXPECT_EQ(screen.cursor_column, 1);
        ASSERT_EQ(sound_recorded_tones().size(), c.tones);
        if (c.tones == 1) {
            EXPECT_EQ(sound_recorded_tones()[0].frequency, 2000);
            EXPECT_EQ(sound_recorded_tones()[0].ticks, 2);
        }
    }
}

TEST(ResultRow, AfterClearingTheStatusLineOnlyTheResultStands) {
    screen_reset();
    screen_set_cursor(5, 1);
    show_in_progress();
    clear_status_line();
    show_result(" READ ERROR");
    EXPECT_EQ(screen_row_trimmed(5), " READ ERROR");
}

}  // namespace
