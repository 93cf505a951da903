// The columns of a listing line, as the assembler writes them and the
// listing view, the print's label question, the target's monitor and the
// profile of `quillmor-unit run` read them back:
//
//   0         1         2         3
//   0123456789012345678901234567890
//   0100 A628  START  LDA   #40      a statement: address, code bytes, label,
//                                    mnemonic, the rest of the line
//               * A COMMENT          a comment line, from the label column
//
// An EQU line has no address (blanks). At most three code bytes are shown;
// a source line longer than the listing line is continued on the next,
// indented to the column its text started at.
#pragma once

constexpr int listing_address_column = 0;
constexpr int listing_address_digits = 4;
constexpr int listing_code_column = 5;  // after the address and a blank
constexpr int listing_code_bytes_shown = 3;
constexpr int listing_label_column = 12;  // after the code bytes and a blank
constexpr int listing_label_width = 8;
constexpr int listing_mnemonic_column = listing_label_column + listing_label_width;
constexpr int listing_mnemonic_width = 6;
constexpr int listing_operand_column = listing_mnemonic_column + listing_mnemonic_width;
constexpr int listing_line_width = 79;  // no listing line is longer

static_assert(listing_code_column == listing_address_column + listing_address_digits + 1);
static_assert(listing_label_column == listing_code_column + 2 * listing_code_bytes_shown + 1);
static_assert(listing_operand_column == 26);
