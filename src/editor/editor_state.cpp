#include "editor/editor_state.h"

EditorState editor;

void reset_editor_state() {
    editor.text = &source_buffer;
    editor.view = source_view;
    editor.cursor_row = window_top_row;
    editor.cursor_col = 1;
    editor.cursor_line = text_start();
    editor.top_line = text_start();
    editor.edit_len = 0;
    editor.edit_source_len = 0;
    editor.line_modified = false;
    editor.new_line_pending = false;
    editor.text_changed = false;
    editor.block_marked = false;
    editor.block_start = text_start();
    editor.block_end = text_start();
    editor.command_index = -1;
    editor.shown = WindowShown{};
}

bool block_is_defined() {
    if (!editor.block_marked) return false;
    return editor.block_start <= editor.block_end &&
           !at_or_past_end(edited_text(), editor.block_end);
}

BlockRelation block_relation(TextPos line) {
    if (!editor.block_marked) return BlockRelation::after;
    if (line < editor.block_start) return BlockRelation::before;
    if (block_is_defined() && line <= editor.block_end) {
        return BlockRelation::inside;
    }
    return BlockRelation::after;
}

TextPos last_text_byte() {
    return last_byte_pos(edited_text());
}
