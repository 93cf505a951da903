#include "editor/view_listing.h"

#include "core/products.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/header_row.h"
#include "platform/screen.h"

namespace {

// The editor shows the listing for as long as the view runs; it is back on
// the source however the view ends.
struct ListingInView {
    ListingInView() {
        editor.text = &listing_buffer;
        editor.view = listing_view;
    }
    ~ListingInView() {
        editor.text = &source_buffer;
        editor.view = source_view;
    }
    ListingInView(const ListingInView&) = delete;
    ListingInView& operator=(const ListingInView&) = delete;
};

}  // namespace

void view_listing() {
    reset_editor_state();
    ListingInView view;
    error_flag = false;
    screen_set_cursor(1, 1);
    screen_clear();
    screen_show_cursor(false);
    set_block_cursor();
    write_editor_header();
    // A terminal of 24 rows keeps the header in view: the menus, questions
    // and messages of the editor stand there.
    screen_keep_rows(header_row);
    console_set_colour(attribute_normal);
    draw_window(editor.cursor_line);
    place_cursor();
    load_edit_line();
    run_key_loop();

    screen_keep_rows(0);
    screen_clear();
    screen_set_cursor(1, 1);
    set_normal_cursor();
    error_flag = false;
}
