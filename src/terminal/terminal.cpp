#include "terminal/terminal.h"

#include <ncurses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>

#include "base/ascii.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/screen_view.h"
#include "platform/sound.h"
#include "platform/termination.h"
#include "terminal/backspace_key.h"
#include "terminal/escape_keys.h"
#include "terminal/terminal_description.h"

namespace {

// The one terminal this program draws on, as ncurses and the key queue
// leave it between calls. Kept at namespace scope because the terminal is
// one per process (ncurses keeps its own state the same way) and every
// drawing and key call of this file works on it.
struct TerminalState {
    SCREEN* terminal_screen = nullptr;
    bool active = false;
    bool redraw_all = true;
    bool too_small = false;
    // The top of the view's window (see screen_view): on a terminal of 24
    // rows, 1 until the cursor reaches row 25, then 2 until it is back on row
    // 1 (with the editor's header kept: 2, then 3 until the cursor is back
    // on row 2).
    int view_top = 1;
    int view_kept = 0;
    // Why the last terminal_start gave false.
    std::string refusal;
    std::deque<Key> pending_keys;
    // How many of the pending keys have each character code (extended keys
    // not counted), so that a look for one key typed ahead does not walk them.
    uint32_t pending_codes[256] = {};
    // The cursor as last set with curs_set: 0 hidden, 1 normal, 2 very
    // visible; -1 when the terminal may have changed it (start, back from
    // the shell).
    int cursor_shown = -1;
    // Which byte is Backspace and which Ctrl+Backspace on this terminal, and
    // the byte ncurses turns into KEY_BACKSPACE (its description's kbs).
    BackspaceBytes backspace_keys = {byte_del, byte_bs};
    int described_backspace = -1;
    // How each byte is shown under the locale, found once at the start.
    HostGlyph host_glyphs[256];
};
TerminalState tty;

void push_pending(Key key) {
    tty.pending_keys.push_back(key);
    if (key.scan == 0) ++tty.pending_codes[key.code];
}

Key pop_pending() {
    const Key key = tty.pending_keys.front();
    tty.pending_keys.pop_front();
    if (key.scan == 0) --tty.pending_codes[key.code];
    return key;
}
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

// A terminal shorter than the model still runs the program: it shows as many
// of the 25 rows as it has, always the cursor's among them (screen_view.h).
// 20 rows hold every screen whole where it matters: the editor's header
// and the 10 rows a search shows above the found line with room below, a
// DIR page with its title and question, the main menu with the result above
// it, and tmux's pane of an 80 x 24 terminal (23 rows) with room to spare.
constexpr int fewest_rows = terminal_fewest_rows;

bool size_is_enough() {
    return LINES >= fewest_rows && COLS >= screen_columns;
}

// The key that leaves the enlarge request; the request and the line on
// standard error name it.
constexpr uint8_t key_leave_request = 3;  // Ctrl-C

attr_t curses_attribute(uint8_t attribute) {
    attr_t result = A_NORMAL;
    if (attribute & 0x08) result |= A_BOLD;
    if ((attribute & 0x70) != 0 && (attribute & 0x07) == 0) result |= A_REVERSE;
    return result;
}

// The terminal's line-drawing character for a symbol (ncurses gives an
// ASCII look-alike where the description has none).
chtype line_drawing_character(LineDrawing line) {
    switch (line) {
        case LineDrawing::vertical:
            return ACS_VLINE;
        case LineDrawing::horizontal:
            return ACS_HLINE;
        case LineDrawing::upper_left:
            return ACS_ULCORNER;
        case LineDrawing::upper_right:
            return ACS_URCORNER;
        case LineDrawing::lower_left:
            return ACS_LLCORNER;
        case LineDrawing::lower_right:
            return ACS_LRCORNER;
        case LineDrawing::left_tee:
            return ACS_LTEE;
        case LineDrawing::right_tee:
            return ACS_RTEE;
        case LineDrawing::top_tee:
            return ACS_TTEE;
        case LineDrawing::bottom_tee:
            return ACS_BTEE;
        case LineDrawing::cross:
            return ACS_PLUS;
        case LineDrawing::block:
            return ACS_BLOCK;
        case LineDrawing::light_shade:
            return ACS_BOARD;
        case LineDrawing::medium_shade:
            return ACS_CKBOARD;
        case LineDrawing::diamond:
            return ACS_DIAMOND;
        case LineDrawing::degree:
            return ACS_DEGREE;
        case LineDrawing::plus_minus:
            return ACS_PLMINUS;
        case LineDrawing::bullet:
            return ACS_BULLET;
        case LineDrawing::arrow_left:
            return ACS_LARROW;
        case LineDrawing::arrow_right:
            return ACS_RARROW;
        case LineDrawing::arrow_up:
            return ACS_UARROW;
        case LineDrawing::arrow_down:
            return ACS_DARROW;
        case LineDrawing::pi:
            return ACS_PI;
        case LineDrawing::pound:
            return ACS_STERLING;
        case LineDrawing::less_equal:
            return ACS_LEQUAL;
        case LineDrawing::greater_equal:
            return ACS_GEQUAL;
        case LineDrawing::none:
            break;
    }
    return '?';
}

// Draws the cell of model row `row` (0-based) on terminal row `line`.
void draw_cell(int line, int row, int column) {
    const ScreenCell& cell = screen.cells[row][column];
    const HostGlyph& host = tty.host_glyphs[cell.character];
    const attr_t attribute = curses_attribute(cell.attribute);
    if (host.line != LineDrawing::none) {
        mvaddch(line, column, line_drawing_character(host.line) | attribute);
        return;
    }
    wchar_t text[2] = {static_cast<wchar_t>(host.code_point), L'\0'};
    cchar_t glyph;
    setcchar(&glyph, text, attribute, 0, nullptr);
    mvadd_wch(line, column, &glyph);
}

// Hides the cursor (0), or shows it normal (1) or as a block (2). The very
// visible mode of some descriptions only changes the shape of a shown
// cursor (screen's and tmux's cvvis is ESC [ 34 l), so a hidden cursor is
// first shown normally; a description without that mode keeps the normal one.
void set_cursor(int visibility) {
    if (visibility == tty.cursor_shown) return;
    if (visibility == 2 && tty.cursor_shown != 1) curs_set(1);
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
    tty.cursor_shown = visibility;
}

std::string size_text(int column_count, int row_count) {
    return std::to_string(column_count) + " x " + std::to_string(row_count);
}

// The request names the size needed, the size found and the key that
// leaves; on a terminal too narrow for one row, the words go on over the
// next rows.
void show_enlarge_request(bool first) {
    erase();
    // The first request goes on a cleared terminal, not over the shell's text.
    if (first) clearok(stdscr, TRUE);
    const std::string request = "Please enlarge the terminal to " +
                                size_text(screen_columns, fewest_rows) + ". It is " +
                                size_text(COLS, LINES) + ". Ctrl-C leaves the program.";
    int row = 0;
    int column = 0;
    size_t start = 0;
    while (start < request.size() && row < LINES) {
        size_t end = request.find(' ', start);
        if (end == std::string::npos) end = request.size();
        const int length = static_cast<int>(end - start);
        if (column > 0 && column + 1 + length > COLS) {
            ++row;
            column = 0;
        }
        if (row >= LINES) break;
        if (column > 0) ++column;
        mvaddnstr(row, column, request.c_str() + start,
                  length < COLS - column ? length : COLS - column);
        column += length;
        start = end + 1;
    }
    set_cursor(0);
    refresh();
}

constexpr int escape_wait_ms = 25;

// What follows an ESC, as ncurses reads it within the escape delay. A key
// that ncurses has already decoded (ESC, then an arrow) ends the sequence
// and is read again as a key of its own.
class TerminalEscapeInput final : public EscapeInput {
  public:
    bool next(char32_t& character) override {
        timeout(escape_wait_ms);
        wint_t input;
        const int status = get_wch(&input);
        timeout(-1);
        if (status == KEY_CODE_YES) {
            ungetch(static_cast<int>(input));
            return false;
        }
        character = static_cast<char32_t>(input);
        return status == OK;
    }
    void give_back(char32_t character) override { unget_wch(static_cast<wchar_t>(character)); }
};

// A key that the description names but the table does not: the keypad
// keys by their place (ka1, kc1: not the same keys on every terminal) and
// extended names such as xterm's kpZRO. What the key sends is decoded as if
// ncurses had not known it, so that each keypad key types what is printed on
// it.
bool key_from_its_sequence(int code, Key& key) {
    char* sequence = keybound(code, 0);
    if (sequence == nullptr) return false;
    const bool found = sequence[0] == '\x1b' && decode_escape_text(sequence + 1, key);
    std::free(sequence);
    return found;
}

// Turns one key from ncurses into PC key codes.
bool translate_key(int status, wint_t input, Key& key) {
    if (status == KEY_CODE_YES) {
        if (input == KEY_RESIZE) {
            tty.redraw_all = true;
            return false;
        }
        if (input == KEY_BACKSPACE) {
            // The byte the description gave for it, read as that byte.
            const bool ctrl = tty.described_backspace == tty.backspace_keys.ctrl_backspace;
            key = char_key(ctrl ? key_ctrl_backspace : key_backspace);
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
        return key_from_its_sequence(static_cast<int>(input), key);
    }
    if (input == tty.backspace_keys.backspace) {
        key = char_key(key_backspace);
        return true;
    }
    if (input == tty.backspace_keys.ctrl_backspace) {
        key = char_key(key_ctrl_backspace);
        return true;
    }
    switch (input) {
        case '\n':
            key = char_key(key_enter);
            return true;
        case 27: {
            TerminalEscapeInput escape_input;
            return decode_escape(escape_input, key);
        }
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

// The terminal's own string for a capability, or "" when it has none.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char*>(-1) ? "" : value;
}

// What a fault of the program gives back without ncurses: the modes found
// at the start, keypad mode off, the cursor shown, plain attributes, and a
// new row for the line on standard error.
void note_reset_for_faults() {
    const std::string reset =
        capability("rmkx") + capability("cnorm") + capability("sgr0") + "\r\n";
    termination_fault_reset(reset.c_str());
}

// A program stopped (SIGSTOP, SIGTSTP) and continued finds the terminal as
// the shell left it: its modes, keypad mode and every cell are set again.
bool take_back_after_stop() {
    if (!termination_take_continued()) return false;
    reset_prog_mode();
    keypad(stdscr, TRUE);
    clearok(stdscr, TRUE);
    tty.cursor_shown = -1;
    tty.redraw_all = true;
    return true;
}

// Ends the run (RunEnded) when a terminating signal was noted, or when the
// terminal's input ended: the descriptor reports a hang-up, or it is
// readable with nothing to read. `wait_ms` -1 sleeps until input, a signal
// or the end; 0 only looks.
void wait_for_input(int wait_ms) {
    termination_check();
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {termination_descriptor(), POLLIN, 0}};
    const int ready = poll(watched, 2, wait_ms);
    termination_check();
    const pollfd& terminal_input = watched[0];
    if (ready < 0) {
        if (errno == EINTR) return;  // a resize, or another signal
        throw RunEnded{0};
    }
    if ((terminal_input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw RunEnded{0};
    if ((terminal_input.revents & POLLIN) != 0) {
        int waiting_bytes = 0;
        if (ioctl(STDIN_FILENO, FIONREAD, &waiting_bytes) == 0 && waiting_bytes == 0) {
            throw RunEnded{0};
        }
    }
}

// Reads what the terminal has; waits when `wait` is set. The wait sleeps in
// poll(), so that a hang-up or the end of the input is seen at once. False
// when the terminal had nothing.
bool poll_terminal(bool wait) {
    wait_for_input(0);
    timeout(0);
    wint_t input;
    int status = get_wch(&input);
    while (status == ERR && wait) {
        wait_for_input(-1);
        if (take_back_after_stop()) terminal_refresh();
        status = get_wch(&input);
    }
    timeout(-1);
    if (status == ERR) return false;
    Key key;
    if (translate_key(status, input, key)) {
        // Keys typed while the request is shown wait for the screen to come
        // back (a resize storm or a status line toggled loses none); only
        // the key that leaves acts at once.
        if (tty.too_small && key.code == key_leave_request && key.scan == 0)
            throw RunEnded{0, true};
        push_pending(key);
    } else if (tty.redraw_all) {
        terminal_refresh();
    }
    return true;
}

// Every key the terminal has, taken in; whether one of `code` is among them.
bool terminal_key_typed_ahead(uint8_t code) {
    if (!tty.active) return false;
    while (poll_terminal(false)) {
    }
    return tty.pending_codes[code] > 0;
}

void terminal_discard_through(uint8_t code) {
    while (!tty.pending_keys.empty() && tty.pending_codes[code] > 0) {
        const Key key = pop_pending();
        if (key.code == code && key.scan == 0) return;
    }
}

}  // namespace

bool terminal_start() {
    if (tty.active) return true;
    if (tty.terminal_screen != nullptr) {
        // Back from the DOS shell: the same terminal in program mode again.
        reset_prog_mode();
        tty.active = true;
        tty.redraw_all = true;
        tty.cursor_shown = -1;
        return true;
    }
    const std::string needs =
        "; it runs on a terminal of at least " + size_text(screen_columns, fewest_rows);
    if (isatty(STDIN_FILENO) == 0) {
        tty.refusal = "standard input is not a terminal" + needs;
        return false;
    }
    if (isatty(STDOUT_FILENO) == 0) {
        tty.refusal = "standard output is not a terminal" + needs;
        return false;
    }
    const char* name = std::getenv("TERM");
    switch (terminal_description_check()) {
        case TerminalDescription::places_cursor:
            break;
        case TerminalDescription::missing:
            tty.refusal = name == nullptr || *name == '\0'
                              ? std::string("TERM is not set, so there is no terminal description")
                              : "no terminal description for TERM=" + std::string(name);
            return false;
        case TerminalDescription::cannot_place_cursor:
            tty.refusal = "the terminal of TERM=" + std::string(name == nullptr ? "" : name) +
                          " cannot place the cursor";
            return false;
    }
    // The erase character, read before raw mode, says what Backspace sends.
    termios modes{};
    const int erase_character =
        tcgetattr(STDIN_FILENO, &modes) == 0 && modes.c_cc[VERASE] != _POSIX_VDISABLE
            ? modes.c_cc[VERASE]
            : -1;
    std::setlocale(LC_ALL, "");
    for (int c = 0; c < 256; ++c) tty.host_glyphs[c] = cp437_host_glyph(static_cast<uint8_t>(c));
    // The modes as found: ncurses changes some of them as it starts.
    termination_fault_terminal(STDOUT_FILENO);
    tty.terminal_screen = newterm(nullptr, stdout, stdin);
    if (tty.terminal_screen == nullptr) return false;
    // The screen stays on the terminal after QUIT, as on the machine the
    // program comes from, and the DOS shell runs below it.
    terminal_description_keep_normal_screen();
    note_reset_for_faults();
    tty.described_backspace = terminal_description_backspace_byte();
    tty.backspace_keys = backspace_bytes(erase_character, tty.described_backspace);
    // Only a terminal too small to run is asked to take the model's size; one
    // of 80 x 20 or more runs as it is.
    if (!size_is_enough()) terminal_description_ask_for_size(screen_rows, screen_columns);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    keyboard_attach_terminal(TerminalKeys{terminal_read_key, terminal_key_waiting, fileno(stdin),
                                          terminal_key_typed_ahead, terminal_discard_through});
    sound_attach_bell(terminal_bell);
    tty.active = true;
    tty.redraw_all = true;
    return true;
}

void terminal_stop() {
    if (!tty.active) return;
    def_prog_mode();
    endwin();
    tty.active = false;
}

void terminal_stop_at_cursor() {
    if (!tty.active) return;
    // What the model holds (a command's title) is on the terminal first.
    terminal_refresh();
    const int visible_rows = LINES < screen_rows ? LINES : screen_rows;
    const ScreenView view{tty.view_kept, tty.view_top};
    const int line = screen_view_line(view, visible_rows, screen.cursor_row);
    terminal_stop();
    // ncurses leaves the cursor on the bottom row; the next output goes
    // where the model's cursor is.
    const char* move_to = tigetstr("cup");
    if (move_to != nullptr && move_to != reinterpret_cast<const char*>(-1)) {
        putp(tiparm(move_to, line, screen.cursor_column - 1));
        std::fflush(stdout);
    }
}

void terminal_end() {
    if (!tty.active) return;
    terminal_stop();
    // The cursor is on the bottom row: the shell's prompt goes below it.
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

const std::string& terminal_refusal() {
    return tty.refusal;
}

bool terminal_active() {
    return tty.active;
}

void terminal_refresh() {
    if (!tty.active) return;
    take_back_after_stop();
    if (!size_is_enough()) {
        const bool first = !tty.too_small;
        tty.too_small = true;
        show_enlarge_request(first);
        return;
    }
    if (tty.too_small) {
        tty.too_small = false;
        tty.redraw_all = true;
    }
    if (tty.redraw_all) clearok(stdscr, TRUE);
    // The view follows the cursor also while it is hidden: its row is where
    // the last output went.
    const int visible_rows = LINES < screen_rows ? LINES : screen_rows;
    const ScreenView previous =
        screen.cleared ? screen_view_start : ScreenView{tty.view_kept, tty.view_top};
    screen.cleared = false;
    const ScreenView view =
        screen_view(screen.cursor_row, screen.kept_rows, previous, visible_rows);
    // A moved view draws every row it shows; ncurses sends only what differs.
    const bool every_row =
        tty.redraw_all || view.top != tty.view_top || view.kept_rows != tty.view_kept;
    tty.view_top = view.top;
    tty.view_kept = view.kept_rows;
    for (int line = 0; line < visible_rows; ++line) {
        const int r = screen_view_row(view, line) - 1;
        if (!every_row && !screen.row_changed[r]) continue;
        for (int c = 0; c < screen_columns; ++c) draw_cell(line, r, c);
        screen.row_changed[r] = false;
    }
    tty.redraw_all = false;
    // A hidden cursor is placed too, so that the terminal's own cursor stays
    // on the row of the last output.
    move(screen_view_line(view, visible_rows, screen.cursor_row), screen.cursor_column - 1);
    if (screen.cursor_visible) {
        set_cursor(screen.cursor_start_line == 0 ? 2 : 1);  // block shape, or normal
    } else {
        set_cursor(0);
    }
    refresh();
}

std::string terminal_too_small_text() {
    return "the terminal is " + size_text(COLS, LINES) + ", smaller than " +
           size_text(screen_columns, fewest_rows) + "; left with Ctrl-C";
}

// Keys are given to the program only while the screen shows it, never
// while the request to enlarge the terminal stands in its place.
bool terminal_key_waiting() {
    if (!tty.active) return false;
    terminal_refresh();
    if (tty.pending_keys.empty() || tty.too_small) poll_terminal(false);
    return !tty.pending_keys.empty() && !tty.too_small;
}

Key terminal_read_key() {
    if (!tty.active) return char_key(key_escape);
    for (;;) {
        terminal_refresh();
        if (!tty.pending_keys.empty() && !tty.too_small) break;
        poll_terminal(true);
    }
    const Key key = pop_pending();
    return key;
}

void terminal_bell() {
    if (tty.active) beep();
}

void terminal_redraw_all() {
    tty.redraw_all = true;
}
