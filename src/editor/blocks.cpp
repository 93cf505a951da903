#include "editor/blocks.h"

#include <string>

#include "editor/cursor_moves.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/header_row.h"
#include "editor/text_update.h"
#include "platform/screen.h"
#include "shell/menu.h"
#include "shell/shared_state.h"
#include "shell/status.h"
#include "text/load_save.h"

namespace {

const char* const block_menu_texts[] = {""};
const char* const block_menu_letters[] = {"H", "C", "M", "D", "S", ""};
const MenuTable block_menu_table{block_menu_texts, block_menu_letters};
enum BlockChoice { choice_hide = 1, choice_copy, choice_move, choice_delete, choice_save };

constexpr int block_menu_text_column = 24;
constexpr int save_prompt_column = 32;

// The block moved by a move, held while the text between closes over its place.
uint8_t move_buffer[source_capacity];

void commit_if_modified() {
    if (editor.line_modified) commit_line();
    editor.new_line_pending = false;
}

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
    return linear_index(editor.block_end) + 1 == text_length()
               ? termination_needed(text_end(source_buffer))
               : 0;
}

// The block moved to `destination` (a line start outside it) by exchanging
// it with the lines between, so the text never grows on the way.
void move_block_to(uint32_t destination) {
    const uint32_t start = linear_index(editor.block_start);
    const uint32_t past = linear_index(editor.block_end) + 1;
    const uint32_t n = past - start;
    read_text(source_buffer, start, move_buffer, n);
    if (destination < start) {
        move_bytes_up(start - destination, pos_from_index(start - 1), pos_from_index(past - 1),
                      source_buffer);
        write_text(source_buffer, destination, move_buffer, n);
    } else if (destination > past) {
        move_bytes_down(destination - past, pos_from_index(past), pos_from_index(start),
                        source_buffer);
        write_text(source_buffer, destination - n, move_buffer, n);
    }
}

// Marks that hold no line (Ctrl+S on the end line, marks on an empty text)
// are dropped at once: kept, later insertions could move text under them
// and turn them into a block that no longer starts and ends with a line.
void keep_only_a_defined_block() {
    editor.block_marked = true;
    if (!block_is_defined()) editor.block_marked = false;
}

}  // namespace

void mark_block_start() {
    commit_if_modified();
    editor.block_start = editor.cursor_line;
    if (!editor.block_marked || linear_index(editor.block_end) < linear_index(editor.block_start)) {
        editor.block_end = last_text_byte();
    }
    keep_only_a_defined_block();
    redraw_window();
}

void mark_block_end() {
    commit_if_modified();
    if (line_at_end()) {
        editor.block_end = last_text_byte();
    } else {
        TextPos next = editor.cursor_line;
        uint32_t count = 1;
        skip_lines_forward(next, count, source_buffer);
        shift_pos(next, -1);
        editor.block_end = next;
    }
    if (!editor.block_marked || linear_index(editor.block_start) > linear_index(editor.block_end)) {
        editor.block_start = text_start();
    }
    keep_only_a_defined_block();
    redraw_window();
}

void block_menu() {
    commit_if_modified();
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
        choose_from_menu(read_menu_key(), block_menu_table);
        switch (menu_choice) {
            case choice_hide:
                hide_block();
                break;
            case choice_copy:
                copy_block(false);
                break;
            case choice_move:
                copy_block(true);
                break;
            case choice_delete:
                delete_block();
                break;
            case choice_save:
                save_block();
                break;
            default:
                break;
        }
    }
    restore_header();
}

void hide_block() {
    editor.block_marked = false;
    redraw_window();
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
        move_block_to(linear_index(destination));
        editor.block_marked = false;
    } else {
        open_gap(destination, n);
        if (relation == BlockRelation::before) shift_marks(static_cast<int32_t>(n));
        move_bytes_down(n, editor.block_start, destination, source_buffer);
        set_text_length(source_buffer, source_buffer.length + n);
    }
    editor.text_changed = true;
    position_window();
    place_cursor();
}

void delete_block() {
    const TextPos past = after_block();
    const uint32_t n = block_length();
    close_gap(editor.block_start, past);
    set_text_length(source_buffer, source_buffer.length - n);
    editor.text_changed = true;
    editor.cursor_line = editor.block_start;
    editor.block_marked = false;
    position_window();
    place_cursor();
}

void save_block() {
    const std::string name = header_question("SAVE BLOCK AS ", save_prompt_column);
    if (name.empty()) return;
    prompt_answer = normalise_source_name(name);
    save_text(SaveMode::save_block, editor.block_start, editor.block_end);
}
