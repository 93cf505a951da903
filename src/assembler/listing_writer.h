// Writes the run's listing strictly forward through the products' listing
// appends (the listing store and listing_line_count). A write that would carry the listing
// past its 120000 bytes stops the assembly with the diagnostic "LISTING
// STORE FULL"; nothing is written past the store.
#pragma once

#include <cstdint>
#include <string_view>

void listing_put_blanks(uint32_t count);
// `value` in upper-case hexadecimal, left-padded with "0" to `width`, never cut.
void listing_put_hex(uint32_t value, int width);
void listing_put_text(std::string_view text);
// CR LF; one more listing line.
void listing_new_line();
// Copies the source from the read cursor to the end of its line (the first CR
// or LF), wrapping at column 80: the line is ended and continued after
// `start_column` blanks, and a blank that falls on the wrap point is dropped.
// Ends the listing line and leaves the cursor at the start of the next source
// line. `start_column` is the number of columns already written.
void listing_copy_line_rest(int start_column);
