#include "editor/import.h"

#include <string>

#include "core/file_names.h"
#include "core/shared_state.h"
#include "editor/cursor_moves.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/header_row.h"
#include "editor/text_update.h"
#include "platform/files.h"

namespace {

constexpr int import_prompt_column = 40;
const char line_end[] = "\r\n";

// Reads the file into the gap at `at`: one read when the gap lies in one
// storage block, else the part up to the end of block 1 and then the rest at
// the start of block 2. True when every byte arrived.
bool read_into_gap(FileHandle& handle, TextPos at, uint32_t size) {
    uint32_t first = size;
    if (at.block == 1 && at.offset + size > block1_size) first = block1_size - at.offset;
    uint32_t got = 0;
    if (file_read(handle, byte_ptr(edited_text(), at), first, got) != dos_ok || got != first) {
        return false;
    }
    if (first == size) return true;
    const uint32_t rest = size - first;
    return file_read(handle, edited_text().block2, rest, got) == dos_ok && got == rest;
}

// Inserts the open file of `size` bytes at the cursor line. A file that
// does not end its last line gets CR LF, so that the cursor line is not
// joined to it. Returns the bytes inserted, 0 when nothing was.
uint32_t insert_file(FileHandle& handle, uint32_t size) {
    const TextPos at = editor.cursor_line;
    open_gap(at, size);
    set_text_length(edited_text(), edited_text().length + size);
    TextPos after = at;
    shift_pos(after, static_cast<int32_t>(size));
    if (!read_into_gap(handle, at, size)) {
        close_gap(at, after);
        set_text_length(edited_text(), edited_text().length - size);
        header_failure("DISC ERROR");
        return 0;
    }
    TextPos last = after;
    shift_pos(last, -1);
    if (byte_at(edited_text(), last) == byte_lf) return size;
    if (!room_for(2)) {
        close_gap(at, after);
        set_text_length(edited_text(), edited_text().length - size);
        refuse_text_full();
        return 0;
    }
    open_gap(after, 2);
    *byte_ptr(edited_text(), after) = static_cast<uint8_t>(line_end[0]);
    step_forward(after);
    *byte_ptr(edited_text(), after) = static_cast<uint8_t>(line_end[1]);
    set_text_length(edited_text(), edited_text().length + 2);
    return size + 2;
}

// The marks after an insertion of n bytes at the cursor line: in front of
// the block they move with it; on a line inside the block below its first
// line the block grows by the inserted lines.
void keep_marks(BlockRelation relation, bool at_block_start, uint32_t n) {
    if (!editor.block_marked) return;
    if (relation == BlockRelation::before || at_block_start) {
        shift_marks(static_cast<int32_t>(n));
    } else if (relation == BlockRelation::inside) {
        shift_pos(editor.block_end, static_cast<int32_t>(n));
    }
}

void import_named_file(const std::string& name) {
    const std::string file_name = normalise_source_name(name);
    const std::string full_name = shared.source_path + file_name;
    FindData found;
    if (is_pattern_name(file_name) || file_find_first(full_name, found) != dos_ok) {
        header_failure("FILE NOT FOUND");
        return;
    }
    FileHandle handle;
    uint64_t size = 0;
    if (file_open_read(full_name, handle, size) != dos_ok) {
        header_failure("DISC ERROR");
        return;
    }
    const uint32_t termination = size > 0 ? termination_needed(editor.cursor_line) : 0;
    if (size > source_capacity || !room_for(static_cast<int64_t>(size) + termination)) {
        file_close(handle);
        refuse_text_full();
        return;
    }
    if (size == 0) {
        file_close(handle);
        return;
    }
    if (termination > 0) terminate_last_line();
    const BlockRelation relation = block_relation();
    const bool at_block_start =
        editor.block_marked && linear_index(editor.cursor_line) == linear_index(editor.block_start);
    const uint32_t inserted = insert_file(handle, static_cast<uint32_t>(size));
    file_close(handle);
    if (inserted == 0) return;
    editor.text_changed = true;
    keep_marks(relation, at_block_start, inserted);
    position_window();
}

}  // namespace

void import_file() {
    commit_if_modified();
    const std::string name = header_question("IMPORT BLOCK FROM DISC ", import_prompt_column);
    if (!name.empty()) import_named_file(name);
    restore_header();
}
