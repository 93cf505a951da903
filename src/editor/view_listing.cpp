#include "editor/view_listing.h"

#include "core/products.h"
#include "editor/editor.h"
#include "editor/editor_state.h"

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
    products.error_mark.error_flag = false;
    run_editor_screen();
}
