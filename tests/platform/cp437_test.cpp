#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437, GlyphsAreNeverControlCodes) {
    for (int c = 0; c < 256; ++c) {
        const char32_t glyph = cp437_glyph(static_cast<uint8_t>(c));
        EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << c;
    }
}

TEST(Cp437, KnownGlyphsAndTheWayBack) {
    struct Case {
        uint8_t code;
        char32_t glyph;
    };
    const Case cases[] = {{'A', U'A'},     {179, U'\u2502'}, {196, U'\u2500'}, {1, U'\u263A'},
                          {13, U'\u266A'}, {127, U'\u2302'}, {225, U'\u00DF'}, {176, U'\u2591'}};
    for (const Case& c : cases) {
        EXPECT_EQ(cp437_glyph(c.code), c.glyph) << int(c.code);
        // Typed glyphs of control bytes stay unmapped: they must not act as keys.
        const bool typeable = c.code >= 32 && c.code != 127;
        EXPECT_EQ(cp437_from_unicode(c.glyph), typeable ? c.code : -1) << int(c.code);
    }
    EXPECT_EQ(cp437_from_unicode(U'\u4E00'), -1);
}

}  // namespace
