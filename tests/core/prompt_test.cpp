// The prompt line, driven through LOAD (8 characters) and PATH (64).
#include "core/prompt.h"

#include <gtest/gtest.h>

#include "app/main_menu.h"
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

// The LOAD prompt stands on row 7; the script ends while it still waits.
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

// The prompt called on its own with `keys` typed; the script must end the prompt.
PromptAnswer answer_to(const Keys& keys, int max_length) {
    screen_reset();
    keyboard_use_script(keys.keys);
    const PromptAnswer answer = prompt_input(max_length);
    keyboard_use_terminal();
    return answer;
}

TEST(PromptInput, EnterGivesTheAnswer) {
    const PromptAnswer answer = answer_to(Keys{}.type("abc").enter(), name_prompt_length);
    EXPECT_EQ(answer.text, "ABC");
    EXPECT_FALSE(answer.cancelled);
    // The name prompt's field holds eight characters.
    EXPECT_EQ(answer_to(Keys{}.type("abcdefghi").enter(), name_prompt_length).text, "ABCDEFGH");
}

TEST(PromptInput, EscapeOnEmptyAndEnterOnEmptyBothCancel) {
    struct Case {
        Keys keys;       // typed after "L"
        bool cancelled;  // ESC ended the prompt
    };
    const Case cases[] = {
        {Keys{}.escape(), true},
        {Keys{}.enter(), false},
        {Keys{}.type("ab").escape().escape(), true},
    };
    for (const Case& c : cases) {
        const PromptAnswer answer = answer_to(c.keys, name_prompt_length);
        EXPECT_EQ(answer.text, "");
        EXPECT_EQ(answer.cancelled, c.cancelled);

        SessionDir dir;
        Keys keys = Keys{}.type("L");
        keys.keys.insert(keys.keys.end(), c.keys.keys.begin(), c.keys.keys.end());
        run_session(keys);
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
