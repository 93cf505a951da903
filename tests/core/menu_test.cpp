// A menu table's choice: the entry whose letter was typed, and its command run.
#include "core/menu.h"

#include <gtest/gtest.h>

namespace {

int runs = 0;
void count_run() {
    ++runs;
}

constexpr MenuEntry entries[] = {
    {"[A] ONE", 'A', count_run, entry_plain, 0},
    {"[B] TWO", 'B', nullptr, entry_plain, 0},
    {"[Q] QUIT", 'Q', nullptr, entry_quits, 0},
};
constexpr MenuTable table = menu_table(entries);

TEST(MenuChoice, TheTypedLetterNamesItsEntry) {
    struct Case {
        uint8_t key;
        const MenuEntry* expected;
    };
    const Case cases[] = {
        {'A', &entries[0]}, {'a', &entries[0]}, {'q', &entries[2]},
        {'Z', nullptr},     {0, nullptr},       {27, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_from_menu(c.key, table), c.expected) << "key " << int{c.key};
    }
}

TEST(MenuChoice, RunEntryRunsOnlyACommandThatIsThere) {
    runs = 0;
    run_entry(choose_from_menu('a', table));
    EXPECT_EQ(runs, 1);
    run_entry(choose_from_menu('b', table));  // no command in this build
    run_entry(choose_from_menu('x', table));  // no entry
    EXPECT_EQ(runs, 1);
}

}  // namespace
