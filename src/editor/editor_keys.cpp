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

// ORDER: the positions are the command indexes of look_up_key.
const EditorKey editor_key_table[editor_key_count] = {
    {scan_left, cursor_left, key_extended_only},                          // 1  Left
    {scan_right, cursor_right, key_extended_only},                        // 2  Right
    {scan_home, cursor_home, key_extended_only},                          // 3  Home
    {scan_end, cursor_end, key_extended_only},                            // 4  End
    {scan_down, cursor_down, key_extended_only},                          // 5  Down
    {scan_up, cursor_up, key_extended_only},                              // 6  Up
    {scan_page_down, page_down, key_extended_only},                       // 7  Page Down
    {scan_page_up, page_up, key_extended_only},                           // 8  Page Up
    {scan_insert, insert_line_above, key_extended_only | key_edit_only},  // 9  Ins
    {scan_delete, delete_char, key_extended_only | key_edit_only},        // 10 Del
    {key_backspace, delete_char_left, key_edit_only},                     // 11 Backspace
    {key_tab, insert_tab, key_edit_only},                                 // 12 Tab
    {key_enter, open_line_below, key_edit_only},                          // 13 Enter
    {key_ctrl_backspace, delete_line, key_edit_only},                     // 14 Ctrl+Backspace
    {ctrl_l, labels_menu, key_plain},                                     // 15 Ctrl+L
    {ctrl_s, mark_block_start, key_edit_only},                            // 16 Ctrl+S
    {ctrl_e, mark_block_end, key_edit_only},                              // 17 Ctrl+E
    {ctrl_b, block_menu, key_edit_only},                                  // 18 Ctrl+B
    {ctrl_p, import_file, key_edit_only},                                 // 19 Ctrl+P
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
