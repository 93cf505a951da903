#include "print/print_listing.h"

#include <string>

#include "core/menu.h"
#include "core/prompt.h"
#include "core/shared_state.h"
#include "core/status.h"
#include "core/text_store.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "print/find_label_line.h"
#include "print/print_range.h"

namespace {

constexpr int erased_width = 40;

// A label question: what is asked, and what confirms the answer.
struct LabelQuestion {
    const char* question;
    const char* confirmation;
};

constexpr LabelQuestion label_question{"LABEL ", "LABEL :"};
constexpr LabelQuestion start_label_question{"START LABEL ", "START LABEL :"};
constexpr LabelQuestion end_label_question{"END LABEL ", "END LABEL :"};

// Asks for a label and finds its line. Not found when the answer is empty
// (silently) or no line carries it (" LABEL NOT FOUND").
LabelLine ask_label_line(const LabelQuestion& asked) {
    console_print(asked.question);
    const std::string name = prompt_input(name_prompt_length).text;
    console_column(1);
    console_print(std::string(erased_width, ' '));
    console_column(1);
    if (name.empty()) return LabelLine{false, text_start()};

    console_print(asked.confirmation + name);
    console_end_row();
    const LabelLine line = find_label_line(name);
    if (!line.found) {
        show_failure(" LABEL NOT FOUND");
    }
    return line;
}

// The start of the line after the one at `line`, or the end of the listing.
TextPos after_line(TextPos line) {
    skip_lines_forward(listing_buffer, line, 1);
    return line;
}

void print_between(TextPos from, TextPos to) {
    print_range(text_pieces(listing_buffer, from, pos_distance(from, to)));
}

void print_completely() {
    print_between(text_start(), text_end(listing_buffer));
}

void print_label_to_end() {
    show_command_title("PRINT FROM LABEL TO END");
    const LabelLine line = ask_label_line(label_question);
    if (line.found) print_between(line.line_start, text_end(listing_buffer));
}

void print_start_to_label() {
    show_command_title("PRINT FROM START TO LABEL");
    const LabelLine line = ask_label_line(label_question);
    if (line.found) print_between(text_start(), after_line(line.line_start));
}

void print_label_to_label() {
    show_command_title("PRINT FROM LABEL 1 TO LABEL 2");
    const LabelLine start = ask_label_line(start_label_question);
    if (!start.found) return;
    const LabelLine end = ask_label_line(end_label_question);
    if (!end.found) return;
    // The two lines in listing order: the end label may come first.
    const bool in_order = start.line_start <= end.line_start;
    const TextPos earlier = in_order ? start.line_start : end.line_start;
    const TextPos later = in_order ? end.line_start : start.line_start;
    print_between(earlier, after_line(later));
}

constexpr MenuEntry range_entries[] = {
    {"[L] LAB. TO LAB.", 'L', print_label_to_label, entry_plain, 0},
    {"[S] START TO LAB.", 'S', print_start_to_label, entry_plain, 0},
    {"[E] LAB. TO END", 'E', print_label_to_end, entry_plain, 0},
    {"[C] COMPLETLY", 'C', print_completely, entry_plain, 0},
};
constexpr MenuTable range_menu = menu_table(range_entries);

}  // namespace

void print_listing() {
    show_command_title("PRINT");
    if (listing_buffer.length == 0) {
        show_failure(" NOTHING TO PRINT");
        return;
    }
    for (;;) {
        // The menu's entries start on the row below the cursor, so one row
        // up they start on the row the cursor was on.
        screen_set_cursor(screen.cursor_row - 1, 1);
        draw_menu(range_menu);
        const uint8_t code = read_menu_key();
        if (code == key_escape) return;
        run_entry(choose_from_menu(code, range_menu));
    }
}
