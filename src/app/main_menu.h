// The main menu loop and its two sub-menus.
#pragma once

#include <string>

// Prints the title and the menu, takes one key (or the next batch key), runs
// its command; returns when QUIT was chosen.
void main_menu();
void other_functions_menu();
void object_translation_menu();

// The product's title line (at most 79 characters).
extern const std::string title_line;
