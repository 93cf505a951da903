#include "editor/view_listing.h"

#include <utility>

#include "assembler/products.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/header_row.h"
#include "platform/screen.h"

namespace {

// The listing takes the source's role for as long as the view runs; the
// exchange is undone however the view ends.
struct ListingInSourceRole {
    ListingInSourceRole() { std::swap(source_buffer, listing_buffer); }
    ~ListingInSourceRole() {
        std::swap(source_buffer, listing_buffer);
        editor.view_only = false;
    }
    ListingInSourceRole(const ListingInSourceRole&) = delete;
    ListingInSourceRole& operator=(const ListingInSourceRole&) = delete;
};

}  // namespace

void view_listing() {
    ListingInSourceRole exchange;
    reset_editor_state();
    error_flag = false;
    editor.view_only = true;
    screen_set_cursor(1, 1);
    screen_clear();
    screen_show_cursor(false);
    set_block_cursor();
    write_editor_header();
    console_set_colour(attribute_normal);
    draw_window(editor.cursor_line);
    place_cursor();
    load_edit_line();
    run_key_loop();

    screen_clear();
    screen_set_cursor(1, 1);
    set_normal_cursor();
    error_flag = false;
}
