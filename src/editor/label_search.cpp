#include "editor/label_search.h"

#include <string>

#include "editor/cursor_moves.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/header_row.h"
#include "editor/line_editing.h"
#include "editor/text_update.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "shell/menu.h"
#include "shell/shared_state.h"
#include "shell/status.h"

namespace {

const char* const labels_menu_texts[] = {""};
const char* const labels_menu_letters[] = {"F", "A", "R", ""};
const MenuTable labels_menu_table{labels_menu_texts, labels_menu_letters};
enum LabelsChoice { choice_find_label = 1, choice_find_all = 2, choice_replace = 3 };

const char menu_message[] = "LABEL: [F]FIND IN LAB.FIELD  ";
const char menu_message_more[] = "[A]FIND ALL  [R]REPLACE            ";
const char next_message[] = "[ESC] EXIT  [CR] NEXT";
const char replace_next_message[] = "[ESC] EXIT [SPACE] NEXT [CR] REPLACE";
const char failed_message[] = "SEARCH FAILED";

bool is_line_end(TextPos pos) {
    if (is_at_end(pos)) return true;
    const uint8_t c = byte_at(source_buffer, pos);
    return c == byte_cr || c == byte_lf;
}

// Moves to the next line start; false at the end of the text.
bool next_line(TextPos& pos) {
    uint32_t count = 1;
    skip_lines_forward(pos, count, source_buffer);
    return !end_reached;
}

// Skips the listing's leading columns in view-only mode, not past the line.
TextPos after_prefix(TextPos line) {
    if (!editor.view_only) return line;
    const int prefix = editor.one_character_prefix ? 1 : listing_prefix_length;
    for (int k = 0; k < prefix && !is_line_end(line); ++k) step_forward(line);
    return line;
}

// Whether `text` stands at pos, within one line.
bool matches_at(TextPos pos, std::string_view text) {
    for (char wanted : text) {
        if (is_line_end(pos) || byte_at(source_buffer, pos) != static_cast<uint8_t>(wanted)) {
            return false;
        }
        step_forward(pos);
    }
    return true;
}

bool search_label_field(TextPos& position, std::string_view text) {
    TextPos line = position;
    while (!is_at_end(line)) {
        TextPos field = after_prefix(line);
        // Lines that begin with a blank (no label) or "*" (a comment) are passed.
        const uint8_t first = is_at_end(field) ? byte_cr : byte_at(source_buffer, field);
        if (first != byte_blank && first != '*' && matches_at(field, text)) {
            TextPos next = field;
            shift_pos(next, static_cast<int32_t>(text.size()));
            if (!is_at_end(next) && byte_at(source_buffer, next) == byte_blank) {
                position = line;
                return true;
            }
        }
        if (!next_line(line)) break;
    }
    position = line;
    return false;
}

// Byte by byte over raw storage, since this scan runs over the whole text
// for a match near its end. A CR ends the candidates of its line: what
// follows it up to the LF is not shown, so it is not searched.
bool search_anywhere(TextPos& position, TextPos& line_start, std::string_view text) {
    const uint32_t length = source_buffer.length;
    const uint8_t first = static_cast<uint8_t>(text[0]);
    uint32_t index = linear_index(position);
    while (index < length) {
        const uint32_t run_end = index < block1_size && length > block1_size ? block1_size : length;
        const uint8_t* p = byte_ptr(source_buffer, pos_from_index(index));
        for (; index < run_end; ++index, ++p) {
            const uint8_t c = *p;
            if (c == first && matches_at(pos_from_index(index), text)) {
                position = pos_from_index(index);
                return true;
            }
            if (c == byte_cr || c == byte_lf) break;
        }
        if (index >= run_end) continue;  // on into storage block 2
        TextPos next = pos_from_index(index);
        if (!next_line(next)) {
            index = length;
            break;
        }
        line_start = next;
        index = linear_index(next);
    }
    position = pos_from_index(index);
    return false;
}

// "SEARCH FAILED" until Enter.
void search_failed() {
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

bool search_text(TextPos& position, TextPos& line_start, SearchMode mode, std::string_view text) {
    if (text.empty()) return false;
    if (mode == SearchMode::label_field) return search_label_field(position, text);
    return search_anywhere(position, line_start, text);
}

void labels_menu() {
    if (editor.line_modified) commit_line();
    editor.new_line_pending = false;
    screen_show_cursor(false);
    header_message(menu_message, attribute_bright);
    if (!editor.view_only) {
        header_text_at(header_message_column + static_cast<int>(sizeof menu_message) - 1,
                       menu_message_more, attribute_bright);
    }
    console_set_colour(attribute_normal);
    place_cursor();
    choose_from_menu(read_menu_key(), labels_menu_table);
    const int choice = menu_choice;
    if (choice == choice_find_label) {
        find_in_label_field();
    } else if (choice == choice_find_all && !editor.view_only) {
        find_all();
    } else if (choice == choice_replace && !editor.view_only) {
        find_and_replace();
    }
    restore_header();
}

void find_in_label_field() {
    TextPos position = text_start();
    TextPos line_start = text_start();
    end_reached = false;
    const std::string label = header_question("FIND LABEL IN LABEL FIELD ", 43);
    if (label.empty()) return;
    for (;;) {
        if (!search_text(position, line_start, SearchMode::label_field, label)) {
            search_failed();
            return;
        }
        header_message(next_message, attribute_bright);
        editor.cursor_line = position;
        position_window();
        place_cursor();
        if (wait_for_one_of(key_escape, key_enter, key_enter) == key_escape) return;
        if (!next_line(position)) {
            search_failed();
            return;
        }
    }
}

void find_all() {
    TextPos position = text_start();
    TextPos line_start = text_start();
    end_reached = false;
    const std::string text = header_question("FIND LABEL ", 28);
    if (text.empty()) return;
    for (;;) {
        if (!search_text(position, line_start, SearchMode::anywhere, text)) {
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
    end_reached = false;
    const std::string old_text = header_question("FIND AND REPLACE LABEL ", 40);
    if (old_text.empty()) return;
    const std::string new_text = header_question("REPLACE WITH ", 30);
    if (new_text.empty()) return;
    const int64_t growth = new_text.size() > old_text.size()
                               ? static_cast<int64_t>(new_text.size() - old_text.size())
                               : 0;
    for (;;) {
        if (!search_text(position, line_start, SearchMode::anywhere, old_text)) {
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
