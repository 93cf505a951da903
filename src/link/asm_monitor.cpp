#include "link/asm_monitor.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "core/text_search.h"
#include "core/text_store.h"
#include "formats/listing_columns.h"
#include "link/link_state.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

constexpr int window_rows = 8;            // listing rows above the prompt
constexpr uint32_t page_lines = 7;        // lines a page moves; pages share one line
constexpr uint32_t page_back_lines = 14;  // PgUp: the old top line becomes the bottom line
constexpr int label_limit = 7;            // characters of a typed label
constexpr int prompt_clear_width = 15;    // columns cleared before "ASM>:" is rewritten
constexpr int opening_blank_count = 5;    // blanks written over the unit's prompt
constexpr int closing_blank_count = 6;    // blanks written over "ASM>:" on leaving
constexpr uint8_t first_typed_code = 32;  // printable codes a label may hold
constexpr uint8_t last_typed_code = 126;

constexpr std::string_view monitor_prompt = "ASM>:";
constexpr std::string_view terminal_prompt = ">:";
constexpr std::string_view no_listing_message = " NO ASM FILE";
constexpr std::string_view label_not_found_message = "LABEL NOT FOUND";

// The listing's address field compared from its second column: the unit
// reports a 3-digit program counter, the listing shows 4 digits.
constexpr TextView address_view{true, listing_address_column + 1};

// The monitor's window and prompt, from "W" to ESC: made afresh each time.
// The window shows the listing's lines from `top` on, one a row, and blank
// rows past the listing's end; it is drawn from this record after every key.
struct MonitorState {
    TextPos top{};                    // the line on the window's top row
    int prompt_row = 0;               // screen row of "ASM>:"; the window is the rows above it
    char typed_label[label_limit]{};  // the label typed at the prompt
    int typed_length = 0;             // characters in typed_label
    bool leaving = false;             // ESC with no typed label: the key loop ends
    bool leave_connection = false;    // Ctrl-]: the connection ends as well
};

int window_top_row(const MonitorState& monitor) {
    return monitor.prompt_row - window_rows;
}
int window_bottom_row(const MonitorState& monitor) {
    return monitor.prompt_row - 1;
}

void new_line() {
    screen_teletype(byte_cr);
    screen_teletype(byte_lf);
}

// Moves `line` forward `count` lines; true when the listing's end came first.
bool forward_lines(TextPos& line, uint32_t count) {
    return skip_lines_forward(listing_buffer, line, count).end_reached;
}

// Moves `line` back `count` lines; true when it reached the listing's start.
bool back_lines(TextPos& line, uint32_t count) {
    return skip_lines_back(listing_buffer, line, count).start_reached;
}

bool is_listing_end(TextPos line) {
    return at_or_past_end(listing_buffer, line);
}

std::string_view typed_label(const MonitorState& monitor) {
    return std::string_view(monitor.typed_label, static_cast<size_t>(monitor.typed_length));
}

// Where typing goes on: after "ASM>:" and the label typed so far.
void place_cursor_at_prompt(const MonitorState& monitor) {
    const int prompt_end = static_cast<int>(monitor_prompt.size()) + 1;
    screen_set_cursor(monitor.prompt_row, prompt_end + monitor.typed_length);
}

void print_blanks(int count) {
    for (int k = 0; k < count; ++k) console_print_char(byte_blank);
}

void write_prompt(const MonitorState& monitor) {
    screen_set_cursor(monitor.prompt_row, 1);
    console_print(monitor_prompt);
    screen_show_cursor(true);
}

// Blanks the start of the prompt row (a label, or "LABEL NOT FOUND") and
// writes "ASM>:" again.
void rewrite_prompt(const MonitorState& monitor) {
    screen_set_cursor(monitor.prompt_row, 1);
    print_blanks(prompt_clear_width);
    write_prompt(monitor);
}

// The line on the window's bottom row: 7 lines after the top line, or the
// listing's end when the window is not full.
TextPos bottom_line(const MonitorState& monitor) {
    TextPos line = monitor.top;
    forward_lines(line, page_lines);
    return line;
}

// The window starts at the listing's first line: Up and PgUp do nothing.
bool at_top(const MonitorState& monitor) {
    return monitor.top == text_start();
}

// The bottom row is blank, the listing's end reached: Down and PgDn do nothing.
bool at_end(const MonitorState& monitor) {
    return is_listing_end(bottom_line(monitor));
}

// The top line of a window placed on `line`: the line itself, or, when fewer
// than 8 lines are left from it, 7 lines back from the listing's end so that
// the last lines fill the window.
TextPos window_top_for(TextPos line) {
    TextPos probe = line;
    if (!forward_lines(probe, page_lines)) return line;
    TextPos top = text_end(listing_buffer);
    back_lines(top, page_lines);
    return top;
}

// The window's rows from the record: each row written whole, the line's
// characters (a listing line never reaches column 80) and blanks.
void draw_window(const MonitorState& monitor) {
    TextPos line = monitor.top;
    for (int row = window_top_row(monitor); row <= window_bottom_row(monitor); ++row) {
        uint8_t text[screen_columns];
        int column = 0;
        for (TextPos pos = line; column < screen_columns && !is_listing_end(pos);
             step_forward(pos)) {
            const uint8_t c = byte_at(listing_buffer, pos);
            if (c == byte_cr) break;
            text[column++] = c;
        }
        for (; column < screen_columns; ++column) text[column] = byte_blank;
        screen_put_row(row, text, attribute_normal);
        if (!is_listing_end(line)) forward_lines(line, 1);
    }
}

// Down: one line forward; the bottom row stays blank once the end is reached.
void scroll_forward(MonitorState& monitor) {
    if (!at_end(monitor)) forward_lines(monitor.top, 1);
}

// Up: one line back.
void scroll_back(MonitorState& monitor) {
    if (!at_top(monitor)) back_lines(monitor.top, 1);
}

// PgDn: the bottom line becomes the top line.
void page_forward(MonitorState& monitor) {
    if (!at_end(monitor)) monitor.top = window_top_for(bottom_line(monitor));
}

// PgUp: the top line becomes the bottom line (or the window starts at the
// listing's first line).
void page_back(MonitorState& monitor) {
    if (at_top(monitor)) return;
    TextPos line = bottom_line(monitor);
    back_lines(line, page_back_lines);
    monitor.top = window_top_for(line);
}

struct MonitorKey {
    uint8_t scan;                           // scan code of the extended key
    void (*action)(MonitorState& monitor);  // what the key does to the window
};

constexpr MonitorKey monitor_key_table[] = {
    {scan_down, scroll_forward},
    {scan_up, scroll_back},
    {scan_page_down, page_forward},
    {scan_page_up, page_back},
};

// The code the prompt acts on: the character code, or an extended key's
// scan code (so an extended key with scan code 27 or 13 acts as ESC or CR).
uint8_t key_value(Key key) {
    return key.code == 0 ? key.scan : key.code;
}

void run_window_key(MonitorState& monitor, uint8_t scan) {
    for (const MonitorKey& entry : monitor_key_table) {
        if (entry.scan == scan) {
            entry.action(monitor);
            return;
        }
    }
}

bool is_typed_character(Key key) {
    return key.code >= first_typed_code && key.code <= last_typed_code;
}

// Appends a character to the typed label and echoes it; a full label takes
// no more.
void type_label_character(MonitorState& monitor, uint8_t character) {
    if (monitor.typed_length == label_limit) return;
    monitor.typed_label[monitor.typed_length] = static_cast<char>(character);
    screen_show_cursor(false);
    place_cursor_at_prompt(monitor);
    console_print_char(character);
    ++monitor.typed_length;
    screen_show_cursor(true);
}

// ESC clears a typed label, or, with none, ends the monitor.
void escape(MonitorState& monitor) {
    if (monitor.typed_length == 0) {
        monitor.leaving = true;
        return;
    }
    monitor.typed_length = 0;
    rewrite_prompt(monitor);
}

// Ctrl-]: the monitor and the connection end, whatever was typed.
bool is_leave_key(Key key) {
    return key.code == leave_key;
}

void leave_connection(MonitorState& monitor) {
    // A typed label goes first, so that only ">:" stays on the prompt row.
    if (monitor.typed_length > 0) {
        monitor.typed_length = 0;
        rewrite_prompt(monitor);
    }
    monitor.leaving = true;
    monitor.leave_connection = true;
}

// "LABEL NOT FOUND" on the prompt row until CR (or Ctrl-]); other keys are
// ignored.
void report_label_not_found(MonitorState& monitor) {
    screen_set_cursor(monitor.prompt_row, 1);
    console_print(label_not_found_message);
    for (Key key = read_key(); key_value(key) != key_enter; key = read_key()) {
        if (is_leave_key(key)) {
            leave_connection(monitor);
            return;
        }
    }
}

// CR: the window jumps to the first line whose label field holds the typed
// label; a failed search leaves the window as it was.
void find_typed_label(MonitorState& monitor) {
    TextPos found = text_start();
    TextPos line_start = found;
    if (search_text(listing_buffer, listing_view, found, line_start, SearchMode::label_field,
                    typed_label(monitor))) {
        monitor.top = window_top_for(found);
    } else {
        report_label_not_found(monitor);
    }
    monitor.typed_length = 0;
    rewrite_prompt(monitor);
}

void handle_key(MonitorState& monitor, Key key) {
    if (is_leave_key(key)) {
        leave_connection(monitor);
        return;
    }
    if (key.code == 0) {
        run_window_key(monitor, key.scan);
    } else if (is_typed_character(key)) {
        type_label_character(monitor, key.code);
        return;
    }
    const uint8_t code = key_value(key);
    if (code == key_escape) {
        escape(monitor);
    } else if (code == key_enter && monitor.typed_length > 0) {
        find_typed_label(monitor);
    }
}

void run_key_loop(MonitorState& monitor) {
    while (!monitor.leaving) {
        place_cursor_at_prompt(monitor);
        handle_key(monitor, read_key());
        draw_window(monitor);
    }
}

// The unit's program counter line, or the listing's first line when the
// unit reported none or the listing has no line at that address.
TextPos opening_line(const std::string& program_counter) {
    TextPos found = text_start();
    TextPos line_start = found;
    if (!program_counter.empty() && search_text(listing_buffer, address_view, found, line_start,
                                                SearchMode::label_field, program_counter)) {
        return found;
    }
    return text_start();
}

void report_no_listing() {
    console_column(1);
    console_print(no_listing_message);
    new_line();
    console_print(terminal_prompt);
    screen_show_cursor(true);
}

// Makes room for the window: the rows scroll as needed so that the window's
// 8 rows lie between the cursor's row and the prompt row.
void open_window(MonitorState& monitor) {
    console_column(1);
    screen_show_cursor(false);
    print_blanks(opening_blank_count);
    for (int row = 0; row < window_rows; ++row) new_line();
    monitor.prompt_row = screen.cursor_row;
}

// Back to the terminal: ">:" where "ASM>:" stood.
void close_window(const MonitorState& monitor) {
    screen_set_cursor(monitor.prompt_row, 1);
    print_blanks(closing_blank_count);
    screen_set_cursor(monitor.prompt_row, 1);
    console_print(terminal_prompt);
    screen_show_cursor(true);
}

}  // namespace

MonitorEnd asm_monitor(const std::string& program_counter) {
    if (listing_buffer.length == 0) {
        report_no_listing();
        return MonitorEnd::back_to_terminal;
    }
    MonitorState monitor;
    monitor.top = window_top_for(opening_line(program_counter));
    open_window(monitor);
    draw_window(monitor);
    write_prompt(monitor);
    run_key_loop(monitor);
    close_window(monitor);
    return monitor.leave_connection ? MonitorEnd::leave_connection : MonitorEnd::back_to_terminal;
}
