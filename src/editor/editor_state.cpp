#include "editor/editor_state.h"

EditorState editor;

void reset_editor_state() {
    editor = EditorState{};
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
