// Ctrl+L: finding a label in the label field, finding a text anywhere, and
// finding and replacing it occurrence by occurrence, all through search_text
// (core/text_search.h) on the editor's store and view.
#pragma once

void labels_menu();
void find_in_label_field();
void find_all();
void find_and_replace();
