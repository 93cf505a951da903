#include "platform/terminal.h"

#include <ncurses.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <deque>

#include "base/ascii.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/sound.h"

namespace {

SCREEN* terminal_screen = nullptr;
bool active = false;
bool redraw_all = true;
bool too_small = false;
std::deque<Key> pending_keys;

const char enlarge_request[] = "Please enlarge the terminal to 80 x 25.";

// PC scan codes of Alt+letter, A to Z.
constexpr uint8_t alt_letter_scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct HostKeyMapping {
    int host;      // ncurses key code
    uint8_t scan;  // PC scan code
};
constexpr HostKeyMapping extended_keys[] = {
    {KEY_UP, scan_up},         {KEY_DOWN, scan_down},       {KEY_LEFT, scan_left},
    {KEY_RIGHT, scan_right},   {KEY_HOME, scan_home},       {KEY_END, scan_end},
    {KEY_PPAGE, scan_page_up}, {KEY_NPAGE, scan_page_down}, {KEY_IC, scan_insert},
    {KEY_DC, scan_delete},     {KEY_FIND, scan_home},       {KEY_SELECT, scan_end},
    {KEY_F(1), scan_f1},       {KEY_F(2), scan_f2},         {KEY_F(3), scan_f3},
    {KEY_F(4), scan_f4},       {KEY_F(5), scan_f5},         {KEY_F(6), scan_f6},
    {KEY_F(7), scan_f7},       {KEY_F(8), scan_f8},         {KEY_F(9), scan_f9},
    {KEY_F(10), scan_f10},
};

bool size_is_enough() {
    return LINES >= screen_rows && COLS >= screen_columns;
}

attr_t curses_attribute(uint8_t attribute) {
    attr_t result = A_NORMAL;
    if (attribute & 0x08) result |= A_BOLD;
    if ((attribute & 0x70) != 0 && (attribute & 0x07) == 0) result |= A_REVERSE;
    return result;
}

void draw_cell(int row, int column) {
    const ScreenCell& cell = screen.cells[row][column];
    wchar_t text[2] = {static_cast<wchar_t>(cp437_glyph(cell.character)), L'\0'};
    cchar_t glyph;
    setcchar(&glyph, text, curses_attribute(cell.attribute), 0, nullptr);
    mvadd_wch(row, column, &glyph);
}

void show_enlarge_request() {
    erase();
    mvaddnstr(0, 0, enlarge_request, COLS > 0 ? COLS : 0);
    curs_set(0);
    refresh();
}

// Escape sequences that the terminal description did not turn into keys:
// tmux and the Linux console send "\E[1~" for Home and "\E[4~" for End
// whatever TERM says, and some terminals send the CSI forms of the arrows.
// The texts follow the ESC.
struct EscapeSequenceKey {
    const char* sequence;
    uint8_t scan;
};
constexpr EscapeSequenceKey escape_sequence_keys[] = {
    {"[A", scan_up},      {"[B", scan_down},    {"[C", scan_right},    {"[D", scan_left},
    {"[H", scan_home},    {"[F", scan_end},     {"OA", scan_up},       {"OB", scan_down},
    {"OC", scan_right},   {"OD", scan_left},    {"OH", scan_home},     {"OF", scan_end},
    {"[1~", scan_home},   {"[7~", scan_home},   {"[4~", scan_end},     {"[8~", scan_end},
    {"[2~", scan_insert}, {"[3~", scan_delete}, {"[5~", scan_page_up}, {"[6~", scan_page_down},
    {"OP", scan_f1},      {"OQ", scan_f2},      {"OR", scan_f3},       {"OS", scan_f4},
    {"[11~", scan_f1},    {"[12~", scan_f2},    {"[13~", scan_f3},     {"[14~", scan_f4},
    {"[15~", scan_f5},    {"[17~", scan_f6},    {"[18~", scan_f7},     {"[19~", scan_f8},
    {"[20~", scan_f9},    {"[21~", scan_f10},
};
constexpr int escape_wait_ms = 25;
constexpr size_t longest_escape_sequence = 16;

// The next character if one arrives within the escape delay.
bool read_soon(wint_t& input) {
    timeout(escape_wait_ms);
    const int status = get_wch(&input);
    timeout(-1);
    if (status == KEY_CODE_YES) {
        ungetch(static_cast<int>(input));
        return false;
    }
    return status == OK;
}

bool look_up_escape_sequence(const char* sequence, Key& key) {
    for (const EscapeSequenceKey& entry : escape_sequence_keys) {
        if (std::strcmp(entry.sequence, sequence) == 0) {
            key = extended_key(entry.scan);
            return true;
        }
    }
    return false;
}

// After an ESC: a lone ESC, ESC and a letter for Alt+letter, or a cursor or
// function key sequence. An unknown CSI sequence is dropped whole, so that
// it never reaches the program as ESC and stray characters.
bool translate_escape(Key& key) {
    wint_t next;
    if (!read_soon(next)) {
        key = char_key(key_escape);
        return true;
    }
    char sequence[longest_escape_sequence + 1] = {static_cast<char>(next), '\0'};
    if (next == '[') {
        size_t used = 1;
        wint_t more;
        while (read_soon(more)) {
            if (used < longest_escape_sequence) sequence[used++] = static_cast<char>(more);
            if (more >= 0x40 && more <= 0x7E) break;  // the final byte of a CSI sequence
        }
        sequence[used] = '\0';
        if (used == 1) {
            unget_wch(next);
            key = char_key(key_escape);
            return true;
        }
        return look_up_escape_sequence(sequence, key);
    }
    if (next == 'O') {
        wint_t final_byte;
        if (read_soon(final_byte)) {
            sequence[1] = static_cast<char>(final_byte);
            sequence[2] = '\0';
            if (look_up_escape_sequence(sequence, key)) return true;
            unget_wch(final_byte);
        }
    }
    const wint_t letter = ascii_upper(static_cast<uint32_t>(next));
    if (letter >= 'A' && letter <= 'Z') {
        key = extended_key(alt_letter_scan[letter - 'A']);
        return true;
    }
    unget_wch(next);
    key = char_key(key_escape);
    return true;
}

// Turns one key from ncurses into PC key codes.
bool translate_key(int status, wint_t input, Key& key) {
    if (status == KEY_CODE_YES) {
        if (input == KEY_RESIZE) {
            redraw_all = true;
            return false;
        }
        if (input == KEY_BACKSPACE) {
            key = char_key(key_backspace);
            return true;
        }
        if (input == KEY_ENTER) {
            key = char_key(key_enter);
            return true;
        }
        for (const HostKeyMapping& mapping : extended_keys) {
            if (mapping.host == static_cast<int>(input)) {
                key = extended_key(mapping.scan);
                return true;
            }
        }
        return false;
    }
    switch (input) {
        case 0x7F:
            key = char_key(key_backspace);
            return true;  // host Backspace
        case 0x08:
            key = char_key(key_ctrl_backspace);
            return true;  // Ctrl+Backspace
        case '\n':
            key = char_key(key_enter);
            return true;
        case 27:
            return translate_escape(key);
        default:
            break;
    }
    if (input < 0x80) {
        key = char_key(static_cast<uint8_t>(input));
        return true;
    }
    int code = cp437_from_unicode(static_cast<char32_t>(input));
    if (code < 0) return false;
    key = char_key(static_cast<uint8_t>(code));
    return true;
}

// Reads what the terminal has; waits when `wait` is set.
void poll_terminal(bool wait) {
    timeout(wait ? -1 : 0);
    wint_t input;
    int status = get_wch(&input);
    timeout(-1);
    if (status == ERR) return;
    Key key;
    if (translate_key(status, input, key)) {
        if (!too_small) pending_keys.push_back(key);
    } else if (redraw_all) {
        terminal_refresh();
    }
}

}  // namespace

bool terminal_start() {
    if (active) return true;
    if (terminal_screen != nullptr) {
        // Back from the DOS shell: the same terminal in program mode again.
        reset_prog_mode();
        active = true;
        redraw_all = true;
        return true;
    }
    std::setlocale(LC_ALL, "");
    terminal_screen = newterm(nullptr, stdout, stdin);
    if (terminal_screen == nullptr) return false;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    keyboard_attach_terminal(TerminalKeys{terminal_read_key, terminal_key_waiting, fileno(stdin)});
    sound_attach_bell(terminal_bell);
    active = true;
    redraw_all = true;
    return true;
}

void terminal_stop() {
    if (!active) return;
    def_prog_mode();
    endwin();
    active = false;
}

bool terminal_active() {
    return active;
}

void terminal_refresh() {
    if (!active) return;
    if (!size_is_enough()) {
        too_small = true;
        show_enlarge_request();
        return;
    }
    if (too_small) {
        too_small = false;
        redraw_all = true;
    }
    if (redraw_all) clearok(stdscr, TRUE);
    for (int r = 0; r < screen_rows; ++r) {
        if (!redraw_all && !screen.row_changed[r]) continue;
        for (int c = 0; c < screen_columns; ++c) draw_cell(r, c);
        screen.row_changed[r] = false;
    }
    redraw_all = false;
    if (screen.cursor_visible) {
        move(screen.cursor_row - 1, screen.cursor_column - 1);
        curs_set(screen.cursor_start_line == 0 ? 2 : 1);  // block shape, or normal
    } else {
        curs_set(0);
    }
    refresh();
}

bool terminal_key_waiting() {
    if (!active) return false;
    terminal_refresh();
    if (pending_keys.empty()) poll_terminal(false);
    return !pending_keys.empty();
}

Key terminal_read_key() {
    if (!active) return char_key(key_escape);
    while (pending_keys.empty()) {
        terminal_refresh();
        poll_terminal(true);
    }
    Key key = pending_keys.front();
    pending_keys.pop_front();
    return key;
}

void terminal_bell() {
    if (active) beep();
}

void terminal_redraw_all() {
    redraw_all = true;
}
