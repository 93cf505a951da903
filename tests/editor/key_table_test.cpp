// The key lookup: extended keys against typed letters that share their
// codes, and the view-only restrictions.
#include <gtest/gtest.h>

#include <iterator>

#include "editor/editor_keys.h"

namespace {

struct LookupCase {
    Key key;
    bool view_only;
    int index;  // expected command index, -1 none
};

TEST(KeyLookup, CommandIndexes) {
    const LookupCase cases[] = {
        {extended_key(75), false, 1},   // Left
        {extended_key(77), false, 2},   // Right
        {extended_key(71), false, 3},   // Home
        {extended_key(79), false, 4},   // End
        {extended_key(80), false, 5},   // Down
        {extended_key(72), false, 6},   // Up
        {extended_key(81), false, 7},   // Page Down
        {extended_key(73), false, 8},   // Page Up
        {extended_key(82), false, 9},   // Ins
        {extended_key(83), false, 10},  // Del
        {char_key(8), false, 11},       // Backspace
        {char_key(9), false, 12},       // Tab
        {char_key(13), false, 13},      // Enter
        {char_key(127), false, 14},     // Ctrl+Backspace
        {char_key(12), false, 15},      // Ctrl+L
        {char_key(19), false, 16},      // Ctrl+S
        {char_key(5), false, 17},       // Ctrl+E
        {char_key(2), false, 18},       // Ctrl+B
        {char_key(16), false, 19},      // Ctrl+P
        // Letters with the codes of the movement keys are typed, not commands.
        {char_key('K'), false, -1},
        {char_key('M'), false, -1},
        {char_key('G'), false, -1},
        {char_key('O'), false, -1},
        {char_key('P'), false, -1},
        {char_key('H'), false, -1},
        {char_key('Q'), false, -1},
        {char_key('I'), false, -1},
        {char_key('R'), false, -1},
        {char_key('S'), false, -1},
        // Extended keys are not restricted from index 11 on: Alt+Q is Ctrl+P, Alt+R Ctrl+S.
        {extended_key(16), false, 19},
        {extended_key(19), false, 16},
        {char_key(0), false, -1},
        {extended_key(0), false, -1},
        {char_key('A'), false, -1},
        {extended_key(59), false, -1},  // F1
        // View-only: movement and Ctrl+L only.
        {extended_key(80), true, 5},
        {extended_key(73), true, 8},
        {char_key(12), true, 15},
        {extended_key(82), true, -1},
        {extended_key(83), true, -1},
        {char_key(8), true, -1},
        {char_key(9), true, -1},
        {char_key(13), true, -1},
        {char_key(127), true, -1},
        {char_key(19), true, -1},
        {char_key(5), true, -1},
        {char_key(2), true, -1},
        {char_key(16), true, -1},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const LookupCase& c = cases[k];
        EXPECT_EQ(look_up_key(c.key, c.view_only), c.index) << "case " << k;
    }
}

}  // namespace
