// The key labelled Backspace is the terminal's erase character when that is
// ^H or DEL, whatever the description's kbs says; the other byte is
// Ctrl+Backspace.
#include "terminal/backspace_key.h"

#include <gtest/gtest.h>

namespace {

TEST(BackspaceKey, TheEraseCharacterWinsOverTheDescription) {
    struct Case {
        int erase_character;
        int description_byte;
        int backspace;
        int ctrl_backspace;
    };
    const Case cases[] = {
        {0x7F, 0x7F, 0x7F, 0x08},  // xterm-256color as most terminals send it
        {0x08, 0x7F, 0x08, 0x7F},  // PuTTY's ^H, xterm's backarrowKey under kbs=DEL
        {0x7F, 0x08, 0x7F, 0x08},  // a description of ^H on a terminal sending DEL
        {0x08, 0x08, 0x08, 0x7F},
        {0x15, 0x08, 0x08, 0x7F},  // an erase character of neither byte: kbs
        {-1, 0x08, 0x08, 0x7F},
        {-1, -1, 0x7F, 0x08},  // neither known: DEL
        {0x15, 0x1B, 0x7F, 0x08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.erase_character << " " << c.description_byte);
        const BackspaceBytes bytes = backspace_bytes(c.erase_character, c.description_byte);
        EXPECT_EQ(bytes.backspace, c.backspace);
        EXPECT_EQ(bytes.ctrl_backspace, c.ctrl_backspace);
    }
}

}  // namespace
