// The glyph of every CP437 byte as a Unicode code point, control bytes
// included, so that no cell ever sends a control code to the terminal.
#pragma once

#include <cstdint>

char32_t cp437_glyph(uint8_t character);
// The CP437 byte for a typed Unicode character, or -1 when it has none.
int cp437_from_unicode(char32_t code_point);

// The symbols of the terminal's line-drawing set (ACS) that glyphs fall
// back on where the locale cannot write them.
enum class LineDrawing : uint8_t {
    none,
    vertical,
    horizontal,
    upper_left,
    upper_right,
    lower_left,
    lower_right,
    left_tee,
    right_tee,
    top_tee,
    bottom_tee,
    cross,
    block,
    light_shade,
    medium_shade,
    diamond,
    degree,
    plus_minus,
    bullet,
    arrow_left,
    arrow_right,
    arrow_up,
    arrow_down,
    pi,
    pound,
    less_equal,
    greater_equal,
};

// How a byte is shown on the terminal under the current locale (LC_CTYPE):
// its glyph when the locale can write it; else a line-drawing symbol for the
// box and bar glyphs (double lines as single ones) and a few others; else a
// visible ASCII stand-in.
struct HostGlyph {
    char32_t code_point;  // the glyph or its stand-in, when `line` is none
    LineDrawing line;
};
HostGlyph cp437_host_glyph(uint8_t character);
