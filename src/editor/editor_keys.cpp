#include "editor/editor_keys.h"

#include <iterator>

#include "editor/blocks.h"
#include "editor/cursor_moves.h"
#include "editor/import.h"
#include "editor/label_search.h"
#include "editor/line_editing.h"

namespace {

constexpr uint8_t ctrl_l = 12;
constexpr uint8_t ctrl_s = 19;
constexpr uint8_t ctrl_e = 5;
constexpr uint8_t ctrl_b = 2;
constexpr uint8_t ctrl_p = 16;

}  // namespace

// ORDER: the positions are the command indexes of look_up_key. The names and
// the help texts are the user's manual's table of keys.
const EditorKey editor_key_table[editor_key_count] = {
    {scan_left, cursor_left, key_extended_only, "Left", "one column left, not past column 1"},
    {scan_right, cursor_right, key_extended_only, "Right",
     "one column right, up to column 80, also past the end of the line"},
    {scan_home, cursor_home, key_extended_only, "Home", "to column 1"},
    {scan_end, cursor_end, key_extended_only, "End", "just past the last character of the line"},
    {scan_down, cursor_down, key_extended_only, "Down",
     "to the next line; on the bottom row the window scrolls"},
    {scan_up, cursor_up, key_extended_only, "Up",
     "to the line before; on the top row the window scrolls"},
    {scan_page_down, page_down, key_extended_only, "Page Down",
     "22 lines on: the line on row 24 becomes the top line"},
    {scan_page_up, page_up, key_extended_only, "Page Up", "22 lines back"},
    {scan_insert, insert_line_above, key_extended_only | key_edit_only, "Ins",
     "opens an empty line at the cursor line, pushing it down"},
    {scan_delete, delete_char, key_extended_only | key_edit_only, "Del",
     "removes the character under the cursor"},
    {key_backspace, delete_char_left, key_edit_only, "Backspace",
     "removes the character left of the cursor; lines are never joined"},
    {key_tab, insert_tab, key_edit_only, "Tab",
     "blanks up to the next tab stop (columns 1, 9, 17, ...)"},
    {key_enter, open_line_below, key_edit_only, "Enter",
     "opens an empty line below the cursor line"},
    {key_ctrl_backspace, delete_line, key_edit_only, "Ctrl+Backspace", "removes the cursor line"},
    {ctrl_l, labels_menu, key_plain, "Ctrl+L",
     "the label menu: [F] find in the label field, [A] find all, [R] replace"},
    {ctrl_s, mark_block_start, key_edit_only, "Ctrl+S",
     "marks the cursor line as the block's first"},
    {ctrl_e, mark_block_end, key_edit_only, "Ctrl+E", "marks the cursor line as the block's last"},
    {ctrl_b, block_menu, key_edit_only, "Ctrl+B",
     "the block menu: [H] hide, [C] copy, [M] move, [D] delete, [S] save"},
    {ctrl_p, import_file, key_edit_only, "Ctrl+P",
     "imports a source file in front of the cursor line"},
};
static_assert(std::size(editor_key_table) == editor_key_count);

int look_up_key(Key key, bool view_only) {
    const bool extended = key.code == 0;
    const uint8_t code = extended ? key.scan : key.code;
    for (int k = 0; k < editor_key_count; ++k) {
        const EditorKey& entry = editor_key_table[k];
        if (entry.code != code) continue;
        if ((entry.flags & key_extended_only) != 0 && !extended) return -1;
        if ((entry.flags & key_edit_only) != 0 && view_only) return -1;
        return k + 1;
    }
    return -1;
}
