// What ESC and the characters after it stand for, when the terminal
// description did not already turn them into a key: cursor and function key
// sequences, the keypad in application mode, and Alt with a key. Knows no
// curses, so the decoding can be tried over plain character strings.
#pragma once

#include <string_view>

#include "platform/keyboard.h"

// The characters the terminal sends after an ESC, read one at a time.
class EscapeInput {
  public:
    // The next character if one arrives within the escape delay.
    virtual bool next(char32_t& character) = 0;
    // Gives back a character that is a key of its own, to be read next.
    virtual void give_back(char32_t character) = 0;

  protected:
    ~EscapeInput() = default;
};

// Reads what follows an ESC. True with `key` set; false when the sequence
// stands for no key and has been read whole, so that none of it is typed.
bool decode_escape(EscapeInput& input, Key& key);

// A whole sequence from the terminal description, the text after its ESC:
// true with `key` set when it stands for a key and nothing is left over.
bool decode_escape_text(std::string_view after_escape, Key& key);
