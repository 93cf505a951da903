#include "print/find_label_line.h"

#include "core/text_search.h"
#include "core/text_store.h"
#include "platform/screen.h"

namespace {

constexpr int erased_width = 40;

void erase_search_text() {
    console_column(1);
    console_print(std::string(erased_width, ' '));
    console_column(1);
}

}  // namespace

LabelLine find_label_line(const std::string& name) {
    console_column(1);
    screen_show_cursor(false);
    console_print("SEARCHING " + name + "...");
    console_column(1);

    TextPos line = text_start();
    TextPos line_start = text_start();
    const bool found =
        search_text(listing_buffer, listing_view, line, line_start, SearchMode::label_field, name);
    erase_search_text();
    return LabelLine{found, line};
}
