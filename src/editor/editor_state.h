// The editor's one global record and the predicates on the cursor line that
// every editor operation uses. The editor works on the store its record
// names: the source, or the listing in the listing view.
#pragma once

#include <cstdint>

#include "base/ascii.h"
#include "core/text_search.h"
#include "core/text_store.h"

constexpr int window_top_row = 2;  // row 1 is the header
constexpr int window_bottom_row = 25;
constexpr int window_rows = window_bottom_row - window_top_row + 1;
constexpr int last_column = 80;
constexpr int typing_limit = 80;        // typing stops at this many characters
constexpr int edit_line_capacity = 81;  // characters a line may load into the buffer
constexpr int tab_width = 8;
constexpr int label_field_end_column = 9;  // where the mnemonic field begins

constexpr uint8_t block_mark_character = 179;  // a single vertical bar

struct EditorState {
    TextStore* text = &source_buffer;  // the store edited or viewed
    TextView view = source_view;       // how it is shown
    int cursor_row = window_top_row;   // screen row of the cursor, 2..25
    int cursor_col = 1;  // screen column of the cursor, 1..80; may lie past the characters
    TextPos cursor_line =
        text_start();                 // first byte of the cursor line; the text end on the end line
    TextPos top_line = text_start();  // the line on row 2: cursor_row - 2 lines before cursor_line
    uint8_t edit_line[edit_line_capacity] = {};  // characters of the cursor line, without CR LF
    int edit_len = 0;                            // characters in edit_line, 0..81
    int edit_source_len = 0;        // bytes of the stored line that edit_line replaces on commit:
                                    // its first characters, so a longer line keeps its end
    bool line_modified = false;     // edit_line differs from the store and must be committed
    bool new_line_pending = false;  // edit_line is a new empty line not yet in the text
    bool text_changed = false;      // the text changed since the editor was opened
    bool block_marked = false;      // block_start and block_end are set (always together)
    TextPos block_start = text_start();  // first byte of the block's first line
    TextPos block_end = text_start();    // last byte of the block: the LF ending its last line
    int command_index = -1;              // result of the key lookup, 1..19, or -1
    bool on_screen = false;              // the editor's screen is up: the window is drawn there
};

extern EditorState editor;

// The source in the edit view, the text position and the window at the start
// of the text, the flags, the edit buffer and the block marks cleared, the
// window to be drawn anew (each editor run).
void reset_editor_state();

enum class BlockRelation { before, inside, after };

// The store the editor works on.
inline TextStore& edited_text() {
    return *editor.text;
}
inline uint32_t text_length() {
    return edited_text().length;
}
inline bool is_at_end(TextPos pos) {
    return at_or_past_end(edited_text(), pos);
}
// The cursor line is the end line: the empty line after the last line.
inline bool line_at_end() {
    return is_at_end(editor.cursor_line);
}
inline bool line_is_first() {
    return editor.cursor_line == text_start();
}

// A marked block that holds at least one line of the current text.
bool block_is_defined();
// Where a line start lies against the block; `after` also when there is none.
BlockRelation block_relation(TextPos line);
inline BlockRelation block_relation() {
    return block_relation(editor.cursor_line);
}
// The last byte of the text, or the start of an empty text.
TextPos last_text_byte();
