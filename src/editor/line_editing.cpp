#include "editor/line_editing.h"

#include <cstring>

#include "editor/cursor_moves.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/text_update.h"
#include "platform/screen.h"

namespace {

// The length of the buffer after typing `count` characters at the cursor.
int length_after_typing(int count) {
    const int from =
        editor.edit_len > editor.cursor_col - 1 ? editor.edit_len : editor.cursor_col - 1;
    return from + count < typing_limit ? from + count : typing_limit;
}

// Whether typing `count` characters keeps the text within its capacity.
bool room_for_typing(int count) {
    return room_for(commit_growth() + length_after_typing(count) - editor.edit_len);
}

// Removes one character from the buffer. A line longer than the buffer then
// gives its next stored character to the buffer, so that the buffer always
// holds what the row shows and a cursor on a shown character is on one of
// the buffer's.
void remove_from_buffer(int index) {
    std::memmove(editor.edit_line + index, editor.edit_line + index + 1,
                 static_cast<size_t>(editor.edit_len - index - 1));
    --editor.edit_len;
    if (editor.new_line_pending || line_at_end()) return;
    TextPos next = editor.cursor_line;
    shift_pos(next, editor.edit_source_len);
    if (is_at_end(next)) return;
    const uint8_t c = byte_at(edited_text(), next);
    if (c == byte_cr || c == byte_lf) return;
    editor.edit_line[editor.edit_len++] = c;
    ++editor.edit_source_len;
}

}  // namespace

bool editing_refused() {
    return editor.view.view_only || block_relation() == BlockRelation::inside;
}

void type_char(uint8_t code) {
    if (editor.edit_len >= typing_limit || !room_for_typing(1)) return;
    editor.line_modified = true;
    const int at = editor.cursor_col - 1;
    if (at <= editor.edit_len) {
        std::memmove(editor.edit_line + at + 1, editor.edit_line + at,
                     static_cast<size_t>(editor.edit_len - at));
        editor.edit_line[at] = code;
        ++editor.edit_len;
    } else {
        std::memset(editor.edit_line + editor.edit_len, byte_blank,
                    static_cast<size_t>(at - editor.edit_len));
        editor.edit_line[at] = code;
        editor.edit_len = at + 1;
    }
    if (editor.cursor_col < last_column) ++editor.cursor_col;
    screen_set_cursor(editor.cursor_row, editor.cursor_col);
}

void typed_key(uint8_t code) {
    if (editor.edit_len >= typing_limit) return;
    if (!room_for_typing(1)) {
        refuse_text_full();
        return;
    }
    screen_show_cursor(false);
    type_char(code);
    place_cursor();
}

void insert_tab() {
    if (editing_refused()) return;
    const int blanks = tab_width - (editor.cursor_col - 1) % tab_width;
    if (editor.edit_len < typing_limit && !room_for_typing(blanks)) {
        refuse_text_full();
        return;
    }
    screen_show_cursor(false);
    for (int k = 0; k < blanks; ++k) type_char(byte_blank);
    place_cursor();
}

void delete_char_left() {
    if (editing_refused() || editor.cursor_col <= 1) return;
    editor.line_modified = true;
    if (editor.cursor_col - 1 > editor.edit_len) {
        --editor.cursor_col;
        return;
    }
    remove_from_buffer(editor.cursor_col - 2);
    --editor.cursor_col;
    screen_show_cursor(false);
    place_cursor();
}

void delete_char() {
    if (editing_refused() || editor.cursor_col - 1 >= editor.edit_len) return;
    editor.line_modified = true;
    remove_from_buffer(editor.cursor_col - 1);
    screen_show_cursor(false);
    place_cursor();
}

void open_line_below() {
    if (editing_refused()) return;
    if (!room_for(commit_growth() + 2)) {
        refuse_text_full();
        return;
    }
    commit_line();
    editor.cursor_col = 1;
    screen_show_cursor(false);
    cursor_down();
    place_cursor();
    editor.new_line_pending = true;
    load_edit_line();
    commit_line();
}

void insert_line_above() {
    if (editing_refused()) return;
    if (!editor.line_modified && !editor.new_line_pending) {
        if (!room_for(2 + termination_needed(editor.cursor_line))) {
            refuse_text_full();
            return;
        }
        editor.cursor_col = 1;
        screen_show_cursor(false);
        place_cursor();
        editor.new_line_pending = true;
        load_edit_line();
    }
    commit_line();
}

// The commit that the line's removal starts with is needed only for a
// modified line (on the end line it turns the typed text into a line, which
// is then removed); an unmodified line is removed as it is stored, so the
// removal never has to make room first.
void delete_line() {
    if (editing_refused()) return;
    commit_if_modified();
    if (line_at_end()) {
        load_edit_line();
        return;
    }
    const BlockRelation relation = block_relation();
    const TextPos p = editor.cursor_line;
    TextPos q = p;
    const bool next_is_end = skip_lines_forward(edited_text(), q, 1).end_reached;
    screen_show_cursor(false);
    const uint32_t removed = pos_distance(p, q);
    if (!next_is_end) close_gap(p, q);
    set_text_length(edited_text(), edited_text().length - removed);
    editor.text_changed = true;
    if (relation == BlockRelation::before) shift_marks(-static_cast<int32_t>(removed));
    editor.cursor_line = p;
    load_edit_line();
    place_cursor();
}
