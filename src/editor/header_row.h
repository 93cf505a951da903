// Row 1 of the editor: the file name and the key help, and the messages and
// prompts that the editor's menus write over it from column 17.
#pragma once

#include <cstdint>
#include <string>

constexpr int header_row = 1;
constexpr int header_message_column = 17;

// The header as the editor (or, when view-only, the listing view) opened
// with it, in colour 15.
void write_editor_header();
// `text` at column 17 in `attribute`, the rest of the row blanked in colour 7.
void header_message(const char* text, uint8_t attribute);
// `text` at a column of the header row, nothing else touched.
void header_text_at(int column, const char* text, uint8_t attribute);
// Asks for a name on the header row: the question at column 17 (colour 15),
// the prompt line at `prompt_column` with the normal cursor shape; returns
// the answer typed (empty when cancelled). The block cursor comes back after it.
std::string header_question(const char* question, int prompt_column);
// A failure on the header row: the beep, the message in colour 7, and a wait
// for Enter.
void header_failure(const char* message);
// The header and the cursor as they were before a menu: colour 7, the cursor
// shown at its place in the text.
void restore_header();
