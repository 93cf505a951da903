#include "editor/import.h"

#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/shared_state.h"
#include "core/text_file.h"
#include "editor/cursor_moves.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/header_row.h"
#include "editor/text_update.h"

namespace {

constexpr int import_prompt_column = 40;
const char line_end[] = "\r\n";

// Inserts the `size` bytes of the file, read whole into `staging`, at the cursor
// line. A file that does not end its last line gets CR LF, so that the
// cursor line is not joined to it. Returns the bytes inserted, 0 when
// nothing was.
uint32_t insert_file(const uint8_t* staging, uint32_t size) {
    const TextPos at = editor.cursor_line;
    open_gap(at, size);
    set_text_length(edited_text(), edited_text().length + size);
    write_text(edited_text(), at, staging, size);
    TextPos after = shifted(at, static_cast<int32_t>(size));
    if (staging[size - 1] == byte_lf) return size;
    if (!room_for(2)) {
        close_gap(at, after);
        set_text_length(edited_text(), edited_text().length - size);
        refuse_text_full();
        return 0;
    }
    open_gap(after, 2);
    set_byte(edited_text(), after, static_cast<uint8_t>(line_end[0]));
    step_forward(after);
    set_byte(edited_text(), after, static_cast<uint8_t>(line_end[1]));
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

// The largest file the text takes at the cursor line: what is left of the
// capacity once the last line has its CR LF, when that is needed.
uint32_t import_limit(uint32_t termination) {
    const int64_t left = static_cast<int64_t>(source_capacity) - edited_text().length - termination;
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

void import_named_file(const std::string& name) {
    const std::string file_name = normalise_source_name(name);
    if (is_pattern_name(file_name)) {
        header_failure("FILE NOT FOUND");
        return;
    }
    // A file that is not empty first ends an unended last line at the cursor.
    const uint32_t termination = termination_needed(editor.cursor_line);
    // The file is read whole before the text makes room for it.
    std::vector<uint8_t> staging(source_capacity);
    uint32_t size = 0;
    switch (read_text_file(shared.source_path + file_name, staging.data(),
                           import_limit(termination), size)) {
        case TextReadResult::read:
            break;
        case TextReadResult::not_found:
        case TextReadResult::find_failed:
            header_failure("FILE NOT FOUND");
            return;
        case TextReadResult::open_failed:
            header_failure("DISC ERROR");
            return;
        case TextReadResult::too_large:
            refuse_text_full();
            return;
        case TextReadResult::read_failed:
            // The unended last line is ended also when the read fails.
            if (termination > 0) terminate_last_line();
            header_failure("DISC ERROR");
            return;
    }
    if (size == 0) return;
    if (termination > 0) terminate_last_line();
    const BlockRelation relation = block_relation();
    const bool at_block_start = editor.block_marked && editor.cursor_line == editor.block_start;
    const uint32_t inserted = insert_file(staging.data(), size);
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
