// Ctrl+L: finding a label in the label field, finding a text anywhere, and
// finding and replacing it occurrence by occurrence. All three run on
// search_text, which the target monitor also uses on the listing.
#pragma once

#include <string_view>

#include "text/text_store.h"

enum class SearchMode {
    label_field,  // the text begins a line and a blank follows it
    anywhere,     // any occurrence, inside words, operands and comments too
};

// Searches the current text from `position` for `text`. Label-field mode
// keeps the position on line starts and skips lines that begin with a blank
// or "*" (and, when view-only, the listing's 12 leading characters, or 1
// with editor.one_character_prefix). Anywhere mode moves byte by byte and
// sets `line_start` to each new line it enters. On success `position` is the
// match (its line start in label-field mode); returns whether one was found.
bool search_text(TextPos& position, TextPos& line_start, SearchMode mode, std::string_view text);

void labels_menu();
void find_in_label_field();
void find_all();
void find_and_replace();
