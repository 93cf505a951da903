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
const EditorKey editor_key_table[20] = {
    {scan_left, cursor_left},           // 1  Left (extended)
    {scan_right, cursor_right},         // 2  Right (extended)
    {scan_home, cursor_home},           // 3  Home (extended)
    {scan_end, cursor_end},             // 4  End (extended)
    {scan_down, cursor_down},           // 5  Down (extended)
    {scan_up, cursor_up},               // 6  Up (extended)
    {scan_page_down, page_down},        // 7  Page Down (extended)
    {scan_page_up, page_up},            // 8  Page Up (extended)
    {scan_insert, insert_line_above},   // 9  Ins (extended)
    {scan_delete, delete_char},         // 10 Del (extended)
    {key_backspace, delete_char_left},  // 11 Backspace
    {key_tab, insert_tab},              // 12 Tab
    {key_enter, open_line_below},       // 13 Enter
    {key_ctrl_backspace, delete_line},  // 14 Ctrl+Backspace
    {ctrl_l, labels_menu},              // 15 Ctrl+L
    {ctrl_s, mark_block_start},         // 16 Ctrl+S
    {ctrl_e, mark_block_end},           // 17 Ctrl+E
    {ctrl_b, block_menu},               // 18 Ctrl+B
    {ctrl_p, import_file},              // 19 Ctrl+P
    {0, nullptr},                       // 20 end of table
};
static_assert(std::size(editor_key_table) == 20);

int look_up_key(Key key, bool view_only) {
    const bool extended = key.code == 0;
    const uint8_t code = extended ? key.scan : key.code;
    int index = 1;
    while (editor_key_table[index - 1].code != 0 && editor_key_table[index - 1].code != code) {
        ++index;
    }
    if (editor_key_table[index - 1].code == 0) return -1;
    if (index <= last_movement_index && !extended) return -1;
    if (view_only && index >= first_editing_index && index != labels_index) return -1;
    return index;
}
