// Writing the edit buffer back into the store, the gap operations under
// every insertion and deletion, and the capacity rule: the source never
// grows past its stated maximum of 80000 bytes.
#pragma once

#include <cstdint>

#include "core/text_store.h"

// Whether the text can grow by `extra` bytes (negative: shrink).
bool room_for(int64_t extra);
// The bytes the commit of the edit buffer as it stands would add.
int64_t commit_growth();
// 2 when an insertion at `pos` must first end the last line with CR LF
// (pos is the end of a text whose last line has no LF), else 0.
uint32_t termination_needed(TextPos pos);
// Ends a last line that has no LF with CR LF; the cursor line and marks at
// the end move with it, and a block ending on the last byte takes the new LF.
void terminate_last_line();
// The refusal of an edit that would overfill the text: beep, a message on the
// header row until Enter.
void refuse_text_full();

// Room for n bytes at pos: the bytes from pos to the end move n up. The
// length is not changed here.
void open_gap(TextPos pos, uint32_t n);
// Removes the bytes from dst up to src: the bytes from src to the end move
// down to dst. The length is not changed here.
void close_gap(TextPos dst, TextPos src);
// Writes edit_line, and CR LF when asked, at consecutive positions from pos.
void write_edit_line(TextPos pos, bool with_line_end = true);
// Moves both block marks by a signed byte count.
void shift_marks(int32_t count);

// Writes the edit buffer back into the text at the cursor line (see the
// .cpp for the cases), keeps the marks in step, notes the row for drawing and
// clears line_modified and new_line_pending.
void commit_line();
// Before the cursor leaves the line or a command changes the text: commits
// a modified line, and drops a pending new line that was never typed on.
void commit_if_modified();
