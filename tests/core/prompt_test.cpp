// The prompt line, driven through LOAD (8 characters) and PATH (64).
#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "core/shared_state.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "session.h"

namespace {

struct PromptCase {
    const char* name;
    Keys keys;          // typed at the LOAD prompt, after "L"
    const char* shown;  // the prompt row while waiting
    const char* answer;
};

// The LOAD prompt stands on row 7; the script ends while it still waits,
// or after Enter with the answer in prompt_answer.
TEST(PromptInput, FieldRules) {
    const PromptCase cases[] = {
        {"lower case becomes upper", Keys{}.type("abc"), ">:ABC", ""},
        {"nine letters keep eight", Keys{}.type("abcdefghi"), ">:ABCDEFGH", ""},
        {"backspace and tab ignored", Keys{}.type("ab").key(8).key(9).key(127).type("c"), ">:ABC",
         ""},
        {"extended keys ignored", Keys{}.type("a").extended(scan_left).extended(scan_delete), ">:A",
         ""},
        {"escape clears and stays", Keys{}.type("abc").escape().type("x"), ">:X", ""},
        {"control codes ignored", Keys{}.key(1).key(0x1A).type("q"), ">:Q", ""},
    };
    for (const PromptCase& c : cases) {
        SessionDir dir;
        Keys keys = Keys{}.type("L");
        keys.keys.insert(keys.keys.end(), c.keys.keys.begin(), c.keys.keys.end());
        run_session(keys);
        EXPECT_EQ(screen_row_trimmed(7), c.shown) << c.name;
        EXPECT_EQ(screen.cursor_column, static_cast<int>(std::string(c.shown).size()) + 1)
            << c.name;
    }
}

TEST(PromptInput, EnterGivesTheAnswer) {
    SessionDir dir;
    run_session(Keys{}.type("Labc").enter());
    EXPECT_EQ(prompt_answer, "ABC");
    EXPECT_EQ(prompt_max_length, 8);
}

TEST(PromptInput, EscapeOnEmptyAndEnterOnEmptyBothCancel) {
    for (Keys keys : {Keys{}.type("L").escape(), Keys{}.type("L").enter(),
                      Keys{}.type("Lab").escape().escape()}) {
        SessionDir dir;
        run_session(keys);
        EXPECT_EQ(prompt_answer, "");
        // LOAD did nothing: the menu's title overwrites its progress row.
        EXPECT_EQ(screen_row_trimmed(7), title_line) << screen_dump();
    }
}

TEST(PromptInput, PathTakesSixtyFourAndEscapeErasesThemAll) {
    SessionDir dir;
    const std::string long_path(70, 'x');
    run_session(Keys{}.type("OPS").type(long_path));
    // OTHERS on rows 6-8, CHANGE PATH 8-10, NEW SRC PATH row 11, prompt row 12.
    EXPECT_EQ(screen_row_trimmed(11), "NEW SRC PATH") << screen_dump();
    EXPECT_EQ(screen_row_trimmed(12), ">:" + std::string(64, 'X'));

    run_session(Keys{}.type("OPS").type(long_path).escape());
    EXPECT_EQ(screen_row_trimmed(12), ">:");
    EXPECT_EQ(screen.cursor_column, 3);
}

}  // namespace
