// The assembler's read cursor over source_buffer: read the byte at the
// cursor, advance one byte, skip blanks, skip to the start of the next line.
//
// Before each run a guard CR LF is placed in the two spare storage bytes just
// past the text (they are not part of it). Every scan of a field stops at a
// CR, so a last line without its CR LF, or any byte sequence at all, never
// leads a scan past the text's storage.
#pragma once

#include "assembler/assembler_state.h"
#include "base/ascii.h"
#include "core/text_store.h"

// Writes CR LF just past the text; false when the text leaves no room for it.
bool place_line_end_guard();

inline uint8_t current_byte() {
    return byte_at(source_buffer, assembler.read_cursor);
}
inline void advance() {
    step_forward(assembler.read_cursor);
}
inline void skip_blanks() {
    skip_spaces(assembler.read_cursor, source_buffer);
}

// Moves the cursor from `from` past the next LF; true when that reaches the
// end of the text.
bool skip_to_next_line(TextPos from);
inline bool cursor_at_text_end() {
    return at_text_end(source_buffer, assembler.read_cursor);
}
