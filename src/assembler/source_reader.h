// The assembler's read cursor over the source: read the byte at the
// cursor, advance one byte, skip blanks, skip to the start of the next line.
//
// Before each run a guard CR LF is placed in the two spare storage bytes just
// past the text (they are not part of it). Every scan of a field stops at a
// CR, so a last line without its CR LF, or any byte sequence at all, never
// leads a scan past the text's storage.
//
// A LF that does not follow a CR (a bare LF, as editors on Linux end their
// lines) is read as the CR LF it stands for: the cursor reads a CR there,
// after one advance the LF, and the next advance leaves the line. So every
// scan meets the same bytes whichever line ends the text has, also one that
// steps over a line's CR unchecked (a bit form's separator, a character
// constant), and the text itself is never changed.
#pragma once

#include <cstring>

#include "assembler/assembler_state.h"
#include "base/ascii.h"
#include "core/text_store.h"

// Writes CR LF just past the text; false when the text leaves no room for it.
bool place_line_end_guard();

// Whether the LF at `pos` has no CR in front of it.
inline bool is_bare_lf(TextPos pos) {
    if (pos == text_start()) return true;
    step_back(pos);
    return byte_at(run_source(), pos) != byte_cr;
}

// The byte at `pos` as a scan of a field reads it: CR for a bare LF.
inline uint8_t line_byte(TextPos pos) {
    const uint8_t c = byte_at(run_source(), pos);
    return c == byte_lf && is_bare_lf(pos) ? byte_cr : c;
}

inline void set_read_cursor(TextPos pos) {
    assembler.read_cursor = pos;
    assembler.read_cursor_past_cr = false;
}
inline uint8_t current_byte() {
    return assembler.read_cursor_past_cr ? byte_lf : line_byte(assembler.read_cursor);
}
inline void advance() {
    if (!assembler.read_cursor_past_cr && byte_at(run_source(), assembler.read_cursor) == byte_lf &&
        is_bare_lf(assembler.read_cursor)) {
        assembler.read_cursor_past_cr = true;
        return;
    }
    assembler.read_cursor_past_cr = false;
    step_forward(assembler.read_cursor);
}
inline void skip_blanks() {
    if (!assembler.read_cursor_past_cr) skip_spaces(run_source(), assembler.read_cursor);
}

// Copies the line's bytes from the cursor to `out`, at most `room` of them,
// up to its CR or LF (bare or not) or the end of the text, and moves the
// cursor past them; returns how many. The same bytes as current_byte and
// advance one by one give (no LF lies among them), taken a span at a time.
inline uint32_t take_line_bytes(uint8_t* out, uint32_t room) {
    if (assembler.read_cursor_past_cr) return 0;
    uint32_t taken = 0;
    while (taken < room) {
        auto [span, count] = span_at(run_source(), assembler.read_cursor);
        if (count == 0) break;  // the end of the text
        if (count > room - taken) count = room - taken;
        const uint8_t* end = span + count;
        if (const void* lf = std::memchr(span, byte_lf, count))
            end = static_cast<const uint8_t*>(lf);
        if (const void* cr = std::memchr(span, byte_cr, static_cast<size_t>(end - span))) {
            end = static_cast<const uint8_t*>(cr);
        }
        const auto run = static_cast<uint32_t>(end - span);
        std::memcpy(out + taken, span, run);
        taken += run;
        assembler.read_cursor = shifted(assembler.read_cursor, static_cast<int32_t>(run));
        if (run < count) break;  // at the CR or LF
    }
    return taken;
}

// Moves the cursor from `from` past the next LF; true when that reaches the
// end of the text.
bool skip_to_next_line(TextPos from);
inline bool cursor_at_text_end() {
    return at_text_end(run_source(), assembler.read_cursor);
}
