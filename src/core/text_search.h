// Finding a text in a store: the label search of the editor and the listing
// view, the label question of the listing print, and the target's monitor,
// which searches the listing for the program counter's line.
#pragma once

#include <string_view>

#include "core/text_store.h"
#include "formats/listing_columns.h"

// How a text is shown: edited, or browsed as a listing whose first
// prefix_width characters (address and code columns) the label search skips.
struct TextView {
    bool view_only;    // movement and the label search only
    int prefix_width;  // 0 for a source
};

// The address and code columns of a listing line (formats/listing_columns.h).
constexpr int listing_prefix_length = listing_label_column;
constexpr TextView source_view{false, 0};
constexpr TextView listing_view{true, listing_prefix_length};

enum class SearchMode {
    label_field,  // the text begins a line (after the view's prefix) and a blank follows it
    anywhere,     // any occurrence, inside words, operands and comments too
};

// Searches `store` from `position` for `text`. Label-field mode keeps the
// position on line starts and skips lines that begin (after the prefix) with
// a blank or "*". Anywhere mode moves byte by byte and sets `line_start` to
// each new line it enters. On success `position` is the match (its line start
// in label-field mode); returns whether one was found.
bool search_text(const TextStore& store, const TextView& view, TextPos& position,
                 TextPos& line_start, SearchMode mode, std::string_view text);
