#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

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

// The glyph each byte gets under a locale: a UTF-8 locale writes every
// glyph; one that cannot falls back on line drawing for boxes and bars and
// on a visible stand-in for the rest, never on a blank.
TEST(Cp437, HostGlyphUnderEachLocale) {
    struct Case {
        const char* locale;
        uint8_t code;
        char32_t code_point;  // when `line` is none
        LineDrawing line;
    };
    const Case cases[] = {
        {"C.UTF-8", 'A', U'A', LineDrawing::none},
        {"C.UTF-8", 179, U'\u2502', LineDrawing::none},
        {"C.UTF-8", 201, U'\u2554', LineDrawing::none},
        {"C.UTF-8", 219, U'\u2588', LineDrawing::none},
        {"C.UTF-8", 130, U'\u00E9', LineDrawing::none},
        {"C.UTF-8", 1, U'\u263A', LineDrawing::none},
        {"C", 'A', U'A', LineDrawing::none},
        {"C", ' ', U' ', LineDrawing::none},
        {"C", 0, U' ', LineDrawing::none},
        {"C", 179, 0, LineDrawing::vertical},
        {"C", 186, 0, LineDrawing::vertical},
        {"C", 196, 0, LineDrawing::horizontal},
        {"C", 205, 0, LineDrawing::horizontal},
        {"C", 218, 0, LineDrawing::upper_left},
        {"C", 201, 0, LineDrawing::upper_left},
        {"C", 191, 0, LineDrawing::upper_right},
        {"C", 192, 0, LineDrawing::lower_left},
        {"C", 217, 0, LineDrawing::lower_right},
        {"C", 188, 0, LineDrawing::lower_right},
        {"C", 195, 0, LineDrawing::left_tee},
        {"C", 180, 0, LineDrawing::right_tee},
        {"C", 194, 0, LineDrawing::top_tee},
        {"C", 193, 0, LineDrawing::bottom_tee},
        {"C", 197, 0, LineDrawing::cross},
        {"C", 206, 0, LineDrawing::cross},
        {"C", 219, 0, LineDrawing::block},
        {"C", 220, 0, LineDrawing::block},
        {"C", 176, 0, LineDrawing::light_shade},
        {"C", 177, 0, LineDrawing::medium_shade},
        {"C", 248, 0, LineDrawing::degree},
        {"C", 241, 0, LineDrawing::plus_minus},
        {"C", 250, 0, LineDrawing::bullet},
        {"C", 26, 0, LineDrawing::arrow_right},
        {"C", 156, 0, LineDrawing::pound},
        {"C", 130, U'?', LineDrawing::none},
        {"C", 1, U'?', LineDrawing::none},
        {"C", 127, U'?', LineDrawing::none},
        {"C", 225, U'?', LineDrawing::none},
        {"C", 255, U' ', LineDrawing::none},
        {"POSIX", 179, 0, LineDrawing::vertical},
        {"POSIX", 130, U'?', LineDrawing::none},
    };
    const std::string old_locale = std::setlocale(LC_CTYPE, nullptr);
    for (const Case& c : cases) {
        ASSERT_NE(std::setlocale(LC_CTYPE, c.locale), nullptr) << c.locale;
        const HostGlyph glyph = cp437_host_glyph(c.code);
        EXPECT_EQ(glyph.line, c.line) << c.locale << " " << int(c.code);
        if (c.line == LineDrawing::none) {
            EXPECT_EQ(glyph.code_point, c.code_point) << c.locale << " " << int(c.code);
        }
    }
    // Under a locale that cannot write them, no byte outside ASCII is a blank
    // but the two blanks of the code page.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    for (int c = 128; c < 256; ++c) {
        const HostGlyph glyph = cp437_host_glyph(static_cast<uint8_t>(c));
        if (glyph.line != LineDrawing::none) continue;
        EXPECT_LT(glyph.code_point, U'\x7F') << c;
        if (c != 255) {
            EXPECT_NE(glyph.code_point, U' ') << c;
        }
    }
    std::setlocale(LC_CTYPE, old_locale.c_str());
}

}  // namespace
