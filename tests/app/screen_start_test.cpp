#include <gtest/gtest.h>

#include "app/start_up.h"
#include "core/shared_state.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "session.h"

namespace {

// The program's own start, not a test session's: the screen model is as
// the process begins (all zero) until start-up makes it. The shape found
// there is the one the editor gives prompts, and the menu's cursor is shown.
TEST(StartUp, MakesTheScreenModelItself) {
    SessionDir dir;
    screen = Screen{};
    clock_use_virtual(true);
    sound_ring_bell(false);
    keyboard_use_script({char_key('L')});
    try {
        start_up("");
    } catch (const KeyScriptEnded&) {
    }
    keyboard_use_terminal();
    EXPECT_EQ(shared.cursor_start_line, 6);
    EXPECT_EQ(shared.cursor_end_line, 7);
    EXPECT_TRUE(screen.cursor_visible);
    EXPECT_EQ(screen_row_trimmed(1), "QUILLMOR  -  MC68705 DEVELOPMENT SYSTEM  XV1.3");
}

}  // namespace
