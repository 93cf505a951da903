#include "editor/text_update.h"

#include <string>

#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/header_row.h"
#include "platform/screen.h"

namespace {

void put_byte(TextPos& pos, uint8_t value) {
    set_byte(edited_text(), pos, value);
    step_forward(pos);
}

}  // namespace

bool room_for(int64_t extra) {
    return static_cast<int64_t>(edited_text().length) + extra <=
           static_cast<int64_t>(source_capacity);
}

uint32_t termination_needed(TextPos pos) {
    const uint32_t length = edited_text().length;
    if (!is_at_end(pos) || length == 0) return 0;
    return byte_at(edited_text(), last_byte_pos(edited_text())) == byte_lf ? 0 : 2;
}

int64_t commit_growth() {
    if (editor.new_line_pending || line_at_end()) {
        return editor.edit_len + 2 + termination_needed(editor.cursor_line);
    }
    const TextPos after = shifted(editor.cursor_line, editor.edit_source_len);
    return editor.edit_len - editor.edit_source_len + (is_at_end(after) ? 2 : 0);
}

void terminate_last_line() {
    const TextPos end = text_end(edited_text());
    if (termination_needed(end) == 0) return;
    // A block that ends with the text's last byte ends after the new CR LF.
    const TextPos last = last_byte_pos(edited_text());
    TextPos pos = end;
    put_byte(pos, byte_cr);
    put_byte(pos, byte_lf);
    set_text_length(edited_text(), edited_text().length + 2);
    if (editor.cursor_line >= end) shift_pos(editor.cursor_line, 2);
    if (editor.block_marked) {
        if (editor.block_start >= end) shift_pos(editor.block_start, 2);
        if (editor.block_end >= last) shift_pos(editor.block_end, 2);
    }
}

void refuse_text_full() {
    screen_show_cursor(false);
    const std::string message = "TEXT FULL (MAX " + std::to_string(source_capacity) + " BYTES)";
    header_failure(message.c_str());
    restore_header();
}

void open_gap(TextPos pos, uint32_t n) {
    const TextStore& text = edited_text();
    if (n == 0 || at_or_past_end(text, pos)) return;
    const TextPos last = last_byte_pos(text);
    move_bytes_up(text, last, shifted(last, static_cast<int32_t>(n)),
                  pos_distance(pos, text_end(text)));
}

void close_gap(TextPos dst, TextPos src) {
    const TextStore& text = edited_text();
    if (at_or_past_end(text, src) || dst >= src) return;
    move_bytes_down(text, src, dst, pos_distance(src, text_end(text)));
}

void write_edit_line(TextPos pos, bool with_line_end) {
    for (int k = 0; k < editor.edit_len; ++k) put_byte(pos, editor.edit_line[k]);
    if (with_line_end) {
        put_byte(pos, byte_cr);
        put_byte(pos, byte_lf);
    }
}

void shift_marks(int32_t count) {
    shift_pos(editor.block_start, count);
    shift_pos(editor.block_end, count);
}

namespace {

// The commit cannot fit: the text stays, the buffer's change is dropped.
// Edits are checked against the capacity as they are made, so this only
// guards the store.
void drop_edit() {
    editor.line_modified = false;
    editor.new_line_pending = false;
    load_edit_line();
}

void redraw_committed_line() {
    screen_show_cursor(false);
    place_cursor();
}

}  // namespace

// The stored line is replaced by the buffer in one of three ways:
// - a new line (pending, or typed on the end line): the characters and CR LF
//   are inserted at the cursor line;
// - the same length: the bytes are overwritten in place, nothing else moves;
// - otherwise the tail of the text moves once, by the change in length.
// Only the bytes the buffer was loaded from are replaced, so the end of a
// line longer than the buffer, and the line's own line end, stay as stored;
// a last line without a line end gets CR LF.
void commit_line() {
    const BlockRelation relation = block_relation();
    editor.text_changed = true;
    if (editor.view.view_only) {
        editor.line_modified = false;
        editor.new_line_pending = false;
        return;
    }
    if (!room_for(commit_growth())) {
        drop_edit();
        return;
    }
    const bool inserting = editor.new_line_pending || line_at_end();
    if (inserting && termination_needed(editor.cursor_line) > 0) terminate_last_line();
    const TextPos p = editor.cursor_line;
    int32_t change;
    if (inserting) {
        change = editor.edit_len + 2;
        open_gap(p, static_cast<uint32_t>(change));
        write_edit_line(p);
    } else {
        TextPos after = p;
        shift_pos(after, editor.edit_source_len);
        const bool adds_line_end = is_at_end(after);
        const int32_t written = editor.edit_len + (adds_line_end ? 2 : 0);
        change = written - editor.edit_source_len;
        if (change > 0) {
            open_gap(after, static_cast<uint32_t>(change));
        } else if (change < 0) {
            TextPos rest = p;
            shift_pos(rest, written);
            close_gap(rest, after);
        }
        write_edit_line(p, adds_line_end);
    }
    set_text_length(edited_text(), edited_text().length + change);
    if (editor.block_marked &&
        (relation == BlockRelation::before || (inserting && p == editor.block_start))) {
        shift_marks(change);
    }
    editor.edit_source_len = editor.edit_len;
    editor.line_modified = false;
    editor.new_line_pending = false;
    redraw_committed_line();
}

void commit_if_modified() {
    if (editor.line_modified) commit_line();
    editor.new_line_pending = false;
}
