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
    const uint32_t start = linear_index(editor.block_start);
    const uint32_t end = linear_index(editor.block_end);
    return start <= end && end < edited_text().length;
}

BlockRelation block_relation(TextPos line) {
    if (!editor.block_marked) return BlockRelation::after;
    const uint32_t index = linear_index(line);
    if (index < linear_index(editor.block_start)) return BlockRelation::before;
    if (block_is_defined() && index <= linear_index(editor.block_end)) {
        return BlockRelation::inside;
    }
    return BlockRelation::after;
}

TextPos last_text_byte() {
    const uint32_t length = edited_text().length;
    return pos_from_index(length > 0 ? length - 1 : 0);
}
