// The key lookup: what each key does, extended keys against typed letters
// that share their codes, and the view-only restrictions.
#include <gtest/gtest.h>

#include <iterator>

#include "editor/blocks.h"
#include "editor/cursor_moves.h"
#include "editor/editor_keys.h"
#include "editor/import.h"
#include "editor/label_search.h"
#include "editor/line_editing.h"

namespace {

struct LookupCase {
    Key key;
    bool view_only;
    EditorOperation operation;  // what the key does, nullptr: nothing
};

// The operation the key's command runs, or nullptr when the key is no command.
EditorOperation operation_of(Key key, bool view_only) {
    const int index = look_up_key(key, view_only);
    return index < 0 ? nullptr : editor_key_table[index - 1].operation;
}

TEST(KeyLookup, EachKeyRunsItsCommand) {
    const LookupCase cases[] = {
        {extended_key(75), false, cursor_left},        // Left
        {extended_key(77), false, cursor_right},       // Right
        {extended_key(71), false, cursor_home},        // Home
        {extended_key(79), false, cursor_end},         // End
        {extended_key(80), false, cursor_down},        // Down
        {extended_key(72), false, cursor_up},          // Up
        {extended_key(81), false, page_down},          // Page Down
        {extended_key(73), false, page_up},            // Page Up
        {extended_key(82), false, insert_line_above},  // Ins
        {extended_key(83), false, delete_char},        // Del
        {char_key(8), false, delete_char_left},        // Backspace
        {char_key(9), false, insert_tab},              // Tab
        {char_key(13), false, open_line_below},        // Enter
        {char_key(127), false, delete_line},           // Ctrl+Backspace
        {char_key(12), false, labels_menu},            // Ctrl+L
        {char_key(19), false, mark_block_start},       // Ctrl+S
        {char_key(5), false, mark_block_end},          // Ctrl+E
        {char_key(2), false, block_menu},              // Ctrl+B
        {char_key(16), false, import_file},            // Ctrl+P
        // Letters with the codes of the movement keys are typed, not commands.
        {char_key('K'), false, nullptr},
        {char_key('M'), false, nullptr},
        {char_key('G'), false, nullptr},
        {char_key('O'), false, nullptr},
        {char_key('P'), false, nullptr},
        {char_key('H'), false, nullptr},
        {char_key('Q'), false, nullptr},
        {char_key('I'), false, nullptr},
        {char_key('R'), false, nullptr},
        {char_key('S'), false, nullptr},
        // Extended keys with the codes of the control keys run them: Alt+Q is Ctrl+P, Alt+R Ctrl+S.
        {extended_key(16), false, import_file},
        {extended_key(19), false, mark_block_start},
        {char_key(0), false, nullptr},
        {extended_key(0), false, nullptr},
        {char_key('A'), false, nullptr},
        {extended_key(59), false, nullptr},  // F1
        // View-only: movement and Ctrl+L only.
        {extended_key(80), true, cursor_down},
        {extended_key(73), true, page_up},
        {char_key(12), true, labels_menu},
        {extended_key(82), true, nullptr},
        {extended_key(83), true, nullptr},
        {char_key(8), true, nullptr},
        {char_key(9), true, nullptr},
        {char_key(13), true, nullptr},
        {char_key(127), true, nullptr},
        {char_key(19), true, nullptr},
        {char_key(5), true, nullptr},
        {char_key(2), true, nullptr},
        {char_key(16), true, nullptr},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const LookupCase& c = cases[k];
        EXPECT_EQ(operation_of(c.key, c.view_only), c.operation) << "case " << k;
    }
}

}  // namespace
