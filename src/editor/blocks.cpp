#include "editor/blocks.h"

#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/menu.h"
#include "core/shared_state.h"
#include "core/status.h"
#include "core/text_file.h"
#include "editor/cursor_moves.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/header_row.h"
#include "editor/text_update.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

// The letters of the block menu; its texts stand on the header row.
constexpr MenuEntry block_menu_entries[] = {
    {"", 'H', hide_block, entry_plain, 0},      {"", 'C', copy_block_here, entry_plain, 0},
    {"", 'M', move_block_here, entry_plain, 0}, {"", 'D', delete_block, entry_plain, 0},
    {"", 'S', save_block, entry_plain, 0},
};
constexpr MenuTable block_menu_table = menu_table(block_menu_entries);

constexpr int block_menu_text_column = 24;
constexpr int save_prompt_column = 32;
constexpr int overwrite_question_column = header_message_column;

uint32_t block_length() {
    return pos_distance(editor.block_start, editor.block_end) + 1;
}

TextPos after_block() {
    TextPos pos = editor.block_end;
    step_forward(pos);
    return pos;
}

// A block on the last line of a text without a final line end would join the
// line it is copied in front of: such a line first gets its CR LF.
uint32_t block_termination() {
    return after_block() == text_end(edited_text()) ? termination_needed(text_end(edited_text()))
                                                    : 0;
}

// The block moved to `destination` (a line start outside it) by exchanging
// it with the lines between, so the text never grows on the way.
void move_block_to(TextPos destination) {
    const TextPos start = editor.block_start;
    const TextPos past = after_block();
    const uint32_t n = pos_distance(start, past);
    // The block moved, held while the text between closes over its place.
    std::vector<uint8_t> moved(n);
    read_text(edited_text(), start, moved.data(), n);
    if (destination < start) {
        move_bytes_up(edited_text(), shifted(start, -1), editor.block_end,
                      pos_distance(destination, start));
        write_text(edited_text(), destination, moved.data(), n);
    } else if (destination > past) {
        move_bytes_down(edited_text(), past, start, pos_distance(past, destination));
        write_text(edited_text(), shifted(destination, -static_cast<int32_t>(n)), moved.data(), n);
    }
}

void header_in_progress() {
    header_message("IN PROGRESS...", attribute_normal);
}

// The overwrite question at column 17 with the normal cursor; true when the
// user confirmed with Enter.
bool confirm_overwrite() {
    screen_set_cursor(header_row, overwrite_question_column);
    console_print("FILE ALREADY EXISTS    CONFIRM  >:");
    set_normal_cursor();
    screen_show_cursor(true);
    const uint8_t answer = wait_for_enter_or_escape();
    set_block_cursor();
    if (answer == key_escape) return false;
    screen_show_cursor(false);
    header_in_progress();
    return true;
}

// Marks that hold no line (Ctrl+S on the end line, marks on an empty text)
// are dropped at once: kept, later insertions could move text under them
// and turn them into a block that no longer starts and ends with a line.
void keep_only_a_defined_block() {
    editor.block_marked = true;
    if (!block_is_defined()) editor.block_marked = false;
}

// The block marks changed: every row drawn anew, the cursor kept.
void redraw_with_marks() {
    screen_show_cursor(false);
    place_cursor();
}

}  // namespace

void mark_block_start() {
    commit_if_modified();
    editor.block_start = editor.cursor_line;
    if (!editor.block_marked || editor.block_end < editor.block_start) {
        editor.block_end = last_text_byte();
    }
    keep_only_a_defined_block();
    redraw_with_marks();
}

void mark_block_end() {
    commit_if_modified();
    if (line_at_end()) {
        editor.block_end = last_text_byte();
    } else {
        TextPos next = editor.cursor_line;
        skip_lines_forward(edited_text(), next, 1);
        shift_pos(next, -1);
        editor.block_end = next;
    }
    if (!editor.block_marked || editor.block_start > editor.block_end) {
        editor.block_start = text_start();
    }
    keep_only_a_defined_block();
    redraw_with_marks();
}

void block_menu() {
    commit_if_modified();
    show_window();
    screen_show_cursor(false);
    header_message("BLOCK :", attribute_bright);
    if (!block_is_defined()) {
        header_text_at(block_menu_text_column, "  UNDEFINED BLOCK", attribute_normal);
        place_cursor();
        wait_for_enter();
    } else {
        header_text_at(block_menu_text_column, " [H]HIDE  [C]COPY  [M]MOVE  [D]DELETE  [S]SAVE",
                       attribute_bright);
        place_cursor();
        run_entry(choose_from_menu(read_menu_key(), block_menu_table));
    }
    restore_header();
}

void hide_block() {
    editor.block_marked = false;
    redraw_with_marks();
}

void copy_block(bool move) {
    const uint32_t termination = block_termination();
    const uint32_t n = block_length() + termination;  // its length once terminated
    if (!room_for(termination + (move ? 0 : n))) {
        refuse_text_full();
        return;
    }
    if (termination > 0) terminate_last_line();
    const BlockRelation relation = block_relation();
    if (relation == BlockRelation::inside) editor.cursor_line = after_block();
    const TextPos destination = editor.cursor_line;
    if (move) {
        move_block_to(destination);
        editor.block_marked = false;
    } else {
        open_gap(destination, n);
        if (relation == BlockRelation::before) shift_marks(static_cast<int32_t>(n));
        move_bytes_down(edited_text(), editor.block_start, destination, n);
        set_text_length(edited_text(), edited_text().length + n);
    }
    editor.text_changed = true;
    position_window();
    place_cursor();
}

void delete_block() {
    const TextPos past = after_block();
    const uint32_t n = block_length();
    close_gap(editor.block_start, past);
    set_text_length(edited_text(), edited_text().length - n);
    editor.text_changed = true;
    editor.cursor_line = editor.block_start;
    editor.block_marked = false;
    position_window();
    place_cursor();
}

void copy_block_here() {
    copy_block(false);
}
void move_block_here() {
    copy_block(true);
}

void save_block() {
    const std::string name = header_question("SAVE BLOCK AS ", save_prompt_column);
    if (name.empty()) return;
    save_block_as(normalise_source_name(name), editor.block_start, editor.block_end);
}

void save_block_as(const std::string& name, TextPos first, TextPos last) {
    const uint32_t count = last >= first ? pos_distance(first, last) + 1 : 0;
    if (count == 0 || name.empty()) return;
    // A pattern name names no file (core/file_names.h).
    if (is_pattern_name(name)) {
        header_failure("FILE NOT FOUND");
        return;
    }
    header_in_progress();
    const std::string full_name = shared.source_path + name;
    FindData found;
    if (file_find_first(full_name, found) == dos_ok && !confirm_overwrite()) return;
    const TextFileResult result =
        write_text_file(full_name, text_pieces(edited_text(), first, count));
    if (result == TextFileResult::written) return;
    std::string message = write_failure_message(result, name);
    // On the header row a file that could not be created is named without the leading blank.
    if (result == TextFileResult::access_denied || result == TextFileResult::write_protected) {
        message.erase(0, 1);
    }
    header_failure(message.c_str());
}
