#include "editor/label_search.h"

#include <string>

#include "core/menu.h"
#include "core/shared_state.h"
#include "core/status.h"
#include "editor/cursor_moves.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/header_row.h"
#include "editor/line_editing.h"
#include "editor/text_update.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

// The letters of the label menu; its texts stand on the header row. Find
// all and replace edit the text, so the listing view offers only the first.
constexpr MenuEntry labels_menu_entries[] = {
    {"", 'F', find_in_label_field, entry_plain, 0},
    {"", 'A', find_all, entry_edit_only, 0},
    {"", 'R', find_and_replace, entry_edit_only, 0},
};
constexpr MenuTable labels_menu_table = menu_table(labels_menu_entries);

const char menu_message[] = "LABEL: [F]FIND IN LAB.FIELD  ";
const char menu_message_more[] = "[A]FIND ALL  [R]REPLACE            ";
const char next_message[] = "[ESC] EXIT  [CR] NEXT";
const char replace_next_message[] = "[ESC] EXIT [SPACE] NEXT [CR] REPLACE";
const char failed_message[] = "SEARCH FAILED";

// "SEARCH FAILED" until Enter.
void search_failed() {
    show_window();
    header_message(failed_message, attribute_normal);
    screen_show_cursor(false);
    wait_for_enter();
}

// Reads keys until one of the given codes.
uint8_t wait_for_one_of(uint8_t first, uint8_t second, uint8_t third) {
    for (;;) {
        const uint8_t code = read_key().code;
        if (code == first || code == second || code == third) return code;
    }
}

// Window and cursor on a match: its line with context above, the cursor on
// its first character.
void show_match(TextPos line_start, TextPos match) {
    editor.cursor_line = line_start;
    position_window();
    show_window();
    const uint32_t column = pos_distance(line_start, match) + 1;
    editor.cursor_col = column < last_column ? static_cast<int>(column) : last_column;
    place_cursor();
}

// A match that replace can edit: on a line outside the block, and lying
// within the characters the edit buffer holds.
bool replaceable(TextPos line_start, TextPos match, size_t old_length) {
    if (block_relation(line_start) == BlockRelation::inside) return false;
    const uint32_t column = pos_distance(line_start, match) + 1;
    return column <= static_cast<uint32_t>(last_column) &&
           column - 1 + old_length <= static_cast<uint32_t>(edit_line_capacity);
}

// Replaces the occurrence under the cursor; the blanks after a label are
// adjusted so that the next field keeps column 9.
void replace_here(const std::string& old_text, const std::string& new_text) {
    screen_show_cursor(false);
    const int old_length = static_cast<int>(old_text.size());
    const int new_length = static_cast<int>(new_text.size());
    for (int k = 0; k < old_length; ++k) delete_char();
    for (char c : new_text) type_char(static_cast<uint8_t>(c));
    if (editor.cursor_col < label_field_end_column) {
        const int difference = old_length - new_length;
        for (int k = 0; k < difference && k < tab_width; ++k) type_char(byte_blank);
        for (int k = 0; k < -difference && k < tab_width; ++k) delete_char();
    }
    commit_line();
}

}  // namespace

void labels_menu() {
    commit_if_modified();
    show_window();
    screen_show_cursor(false);
    header_message(menu_message, attribute_bright);
    if (!editor.view.view_only) {
        header_text_at(header_message_column + static_cast<int>(sizeof menu_message) - 1,
                       menu_message_more, attribute_bright);
    }
    console_set_colour(attribute_normal);
    place_cursor();
    const MenuEntry* entry = choose_from_menu(read_menu_key(), labels_menu_table);
    if (entry != nullptr && !((entry->flags & entry_edit_only) != 0 && editor.view.view_only)) {
        entry->command();
    }
    restore_header();
}

void find_in_label_field() {
    TextPos position = text_start();
    TextPos line_start = text_start();
    const std::string label = header_question("FIND LABEL IN LABEL FIELD ", 43);
    if (label.empty()) return;
    for (;;) {
        if (!search_text(edited_text(), editor.view, position, line_start, SearchMode::label_field,
                         label)) {
            search_failed();
            return;
        }
        header_message(next_message, attribute_bright);
        editor.cursor_line = position;
        position_window();
        show_window();
        place_cursor();
        if (wait_for_one_of(key_escape, key_enter, key_enter) == key_escape) return;
        if (skip_lines_forward(edited_text(), position, 1).end_reached) {
            search_failed();
            return;
        }
    }
}

void find_all() {
    TextPos position = text_start();
    TextPos line_start = text_start();
    const std::string text = header_question("FIND LABEL ", 28);
    if (text.empty()) return;
    for (;;) {
        if (!search_text(edited_text(), editor.view, position, line_start, SearchMode::anywhere,
                         text)) {
            search_failed();
            return;
        }
        header_message(next_message, attribute_bright);
        show_match(line_start, position);
        if (wait_for_one_of(key_escape, key_enter, key_enter) == key_escape) return;
        step_forward(position);
    }
}

void find_and_replace() {
    TextPos position = text_start();
    TextPos line_start = text_start();
    const std::string old_text = header_question("FIND AND REPLACE LABEL ", 40);
    if (old_text.empty()) return;
    const std::string new_text = header_question("REPLACE WITH ", 30);
    if (new_text.empty()) return;
    const int64_t growth = new_text.size() > old_text.size()
                               ? static_cast<int64_t>(new_text.size() - old_text.size())
                               : 0;
    for (;;) {
        if (!search_text(edited_text(), editor.view, position, line_start, SearchMode::anywhere,
                         old_text)) {
            search_failed();
            return;
        }
        if (!replaceable(line_start, position, old_text.size())) {
            step_forward(position);
            continue;
        }
        header_message(replace_next_message, attribute_bright);
        show_match(line_start, position);
        const uint8_t answer = wait_for_one_of(key_escape, byte_blank, key_enter);
        if (answer == key_escape) return;
        if (answer == key_enter) {
            if (!room_for(growth + commit_growth())) {
                refuse_text_full();
                return;
            }
            replace_here(old_text, new_text);
        }
        step_forward(position);
    }
}
