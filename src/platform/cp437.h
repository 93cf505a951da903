// The glyph of every CP437 byte as a Unicode code point, control bytes
// included, so that no cell ever sends a control code to the terminal.
#pragma once

#include <cstdint>

char32_t cp437_glyph(uint8_t character);
// The CP437 byte for a typed Unicode character, or -1 when it has none.
int cp437_from_unicode(char32_t code_point);
