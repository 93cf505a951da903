#include "editor/editor.h"

#include "core/products.h"
#include "editor/cursor_moves.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/header_row.h"
#include "editor/line_editing.h"
#include "editor/text_update.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

constexpr uint8_t first_typable = 32;
constexpr uint8_t last_typable = 126;

// The start of the line holding `pos`, for an error mark that need not lie
// on a line start of the current text.
TextPos line_start_of(TextPos pos) {
    const TextStore& text = edited_text();
    if (pos > text_end(text)) pos = text_end(text);
    while (pos != text_start()) {
        TextPos before = pos;
        step_back(before);
        if (byte_at(text, before) == byte_lf) break;
        pos = before;
    }
    return pos;
}

// The window on the assembler's error line when one is pending, else at the
// start of the text (where the state was reset to).
void open_window() {
    if (products.error_mark.error_flag) {
        editor.cursor_line = line_start_of(products.error_mark.error_line_position);
        position_window();
    }
}

}  // namespace

void run_key_loop() {
    for (;;) {
        place_cursor();
        const Key key = read_key();
        const bool extended = key.code == 0;
        const uint8_t code = extended ? key.scan : key.code;
        editor.command_index = look_up_key(key, editor.view.view_only);
        if (editor.command_index > 0) {
            editor_key_table[editor.command_index - 1].operation();
        } else if (!extended && code >= first_typable && code <= last_typable &&
                   !editing_refused()) {
            typed_key(code);
        }
        if (code == key_escape) commit_if_modified();
        show_window();
        if (code == key_escape) return;
    }
}

void run_editor_screen() {
    screen_set_cursor(1, 1);
    screen_clear();
    screen_show_cursor(false);
    set_block_cursor();
    write_editor_header();
    // A terminal of 24 rows keeps the header in view: the menus, questions
    // and messages of the editor stand there.
    screen_keep_rows(header_row);
    console_set_colour(attribute_normal);
    editor.on_screen = true;
    show_window();
    place_cursor();
    load_edit_line();
    run_key_loop();

    editor.on_screen = false;
    screen_keep_rows(0);
    screen_clear();
    screen_set_cursor(1, 1);
    set_normal_cursor();
    products.error_mark.error_flag = false;
}

void start_editor() {
    reset_editor_state();
    open_window();
    run_editor_screen();
    if (editor.text_changed) discard_products();
    editor.block_marked = false;
}
