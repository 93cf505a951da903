#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "core/shared_state.h"
#include "core/text_store.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "session.h"

namespace {

const char* const main_menu_rows[] = {
    "[E] EDIT           [D] DIR             [C] CREATE          [V] VISU ASM",
    "[A] ASSEMBLE       [L] LOAD            [R] RENAME          [P] PRINT ASM",
    "[T] TARGET         [S] SAVE            [K] KILL            [M] SAVE ASM",
    "[Q] QUIT           [X] EXEC            [O] OTHERS",
};

// Checks that the main menu stands with its title on `title_row`.
void expect_menu_at(int title_row) {
    EXPECT_EQ(screen_row_trimmed(title_row), title_line) << screen_dump();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(screen_row_trimmed(title_row + 1 + k), main_menu_rows[k]) << screen_dump();
    }
    EXPECT_EQ(screen_row_trimmed(title_row + 5), ">:") << screen_dump();
}

TEST(MainMenu, FirstScreenLayout) {
    SessionDir dir;
    EXPECT_FALSE(run_session(Keys{}));
    expect_menu_at(1);
    EXPECT_LE(std::string(title_line).size(), 79u);
    EXPECT_EQ(screen.cursor_row, 6);
    EXPECT_EQ(screen.cursor_column, 3);
    EXPECT_TRUE(screen.cursor_visible);
    EXPECT_EQ(screen_attribute_at(1, 1), attribute_bright);
    EXPECT_EQ(screen_attribute_at(2, 1), attribute_normal);
}

TEST(MainMenu, QuitEndsTheRun) {
    SessionDir dir;
    EXPECT_TRUE(run_session(Keys{}.type("Q")));
    EXPECT_TRUE(run_session(Keys{}.type("q")));
}

// Keys outside the letter list print the menu again, below the last one, in colour 7.
TEST(MainMenu, UnknownKeysPrintTheMenuAgain) {
    SessionDir dir;
    Keys keys;
    keys.extended(scan_up).extended(scan_f1).escape().type("7");
    run_session(keys);
    // Five menus of 6 rows on 25 rows: the last one ends on row 25.
    expect_menu_at(20);
    EXPECT_EQ(screen_attribute_at(20, 1), attribute_normal);
}

TEST(MainMenu, LowerCaseLetterChoosesLikeCapital) {
    SessionDir dir;
    run_session(Keys{}.type("l"));
    EXPECT_EQ(screen_row_trimmed(6), "LOAD");
    EXPECT_EQ(screen_row_trimmed(7), ">:");
}

TEST(OthersMenu, LayoutAndUnknownKeyReturnsToMain) {
    SessionDir dir;
    run_session(Keys{}.type("OZ"));
    EXPECT_EQ(screen_row_trimmed(6), "OTHER FUNCTIONS");
    EXPECT_EQ(screen_row_trimmed(7),
              "[O] OBJECT         [I] INFO            [P] PATH            [D] DOS");
    expect_menu_at(8);
}

TEST(OthersMenu, ObjectTranslationLayout) {
    SessionDir dir;
    run_session(Keys{}.type("oo"));
    EXPECT_EQ(screen_row_trimmed(8), "OBJECT TRANSLATION FROM");
    EXPECT_EQ(screen_row_trimmed(9), "[S] S1-S9          [I] INTEL HEX");
    EXPECT_EQ(screen_row_trimmed(10), ">:");
}

// A heading on the bottom row scrolls the screen; the menu still follows it.
TEST(OthersMenu, HeadingOnTheBottomRow) {
    SessionDir dir;
    Keys keys;
    for (int k = 0; k < 4; ++k) keys.type("Z");
    keys.type("O");
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(23), "OTHER FUNCTIONS") << screen_dump();
    EXPECT_EQ(screen_row_trimmed(24).substr(0, 10), "[O] OBJECT");
    EXPECT_EQ(screen_row_trimmed(25), ">:");
}

TEST(BatchRun, FailingLoadStopsTheBatch) {
    SessionDir dir;
    run_session(Keys{}, "DEMO /I");
    EXPECT_EQ(screen_row_trimmed(6), "LOAD");
    EXPECT_EQ(screen_row_trimmed(7), " FILE NOT FOUND");
    EXPECT_EQ(error_beep_count(), 1);
    EXPECT_FALSE(shared.batch_mode);
    // The menu now waits for the keyboard: OTHERS and EXEC were not run.
    expect_menu_at(8);
    EXPECT_EQ(screen_row_trimmed(14), "");
}

TEST(BatchRun, LoadsTheNamedFileThenRunsOthersAndExec) {
    SessionDir dir;
    dir.write_file("DEMO.SRC", "S9030000FC\r\n");
    run_session(Keys{}, "DEMO /S");
    EXPECT_EQ(shared.current_file_name, "DEMO.SRC");
    EXPECT_EQ(source_buffer.length, 12u);
    // L, then O, O and S: the translation ran on the loaded records.
    const int translation_menu = last_row_equal("OBJECT TRANSLATION FROM");
    ASSERT_GT(translation_menu, 0) << screen_dump();
    EXPECT_EQ(screen_row_trimmed(translation_menu - 2), "OTHER FUNCTIONS");
    EXPECT_EQ(screen_row_trimmed(translation_menu + 2), "S1-S9 TRANSLATION");
    EXPECT_EQ(screen_row_trimmed(translation_menu + 3), " TRANSLATION OK");
    // Then X: EXEC (its title where the menu's prompt stood), its connection
    // open when the keys ran out.
    EXPECT_EQ(screen_row_trimmed(translation_menu + 4), title_line) << screen_dump();
    EXPECT_EQ(screen_row_trimmed(translation_menu + 9), "EXECUTION") << screen_dump();
    EXPECT_TRUE(shared.batch_mode);

    // Once Ctrl-B and ESC end the connection, the batch is over and the menu
    // waits for the keyboard at the bottom of the screen.
    run_session(Keys{}.pause(20000).key(2).pause(2000).escape(), "DEMO /S");
    expect_menu_at(20);
    EXPECT_FALSE(shared.batch_mode);
}

}  // namespace
