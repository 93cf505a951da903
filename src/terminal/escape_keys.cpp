#include "terminal/escape_keys.h"

#include <cstring>
#include <string>

namespace {

// PC scan codes of Alt+letter, A to Z.
constexpr uint8_t alt_letter_scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Alt with a key that is not a letter: the PC gives an extended key that the
// program binds to nothing. Shifted or not, a key has one scan code. Two
// are dropped instead, since the program compares the scan code of an
// extended key with character codes: Alt+8 (127) would read as
// Ctrl+Backspace and Alt+] (27) as ESC.
struct AltKey {
    char32_t character;
    uint8_t scan;
};
constexpr AltKey alt_other_keys[] = {
    {'1', 120}, {'!', 120}, {'2', 121}, {'@', 121}, {'3', 122}, {'#', 122},  {'4', 123},
    {'$', 123}, {'5', 124}, {'%', 124}, {'6', 125}, {'^', 125}, {'7', 126},  {'&', 126},
    {'9', 128}, {'(', 128}, {'0', 129}, {')', 129}, {'-', 130}, {'_', 130},  {'=', 131},
    {'+', 131}, {'[', 26},  {'{', 26},  {';', 39},  {':', 39},  {'\'', 40},  {'"', 40},
    {'`', 41},  {'~', 41},  {'\\', 43}, {'|', 43},  {',', 51},  {'<', 51},   {'.', 52},
    {'>', 52},  {'/', 53},  {'?', 53},  {'\r', 28}, {0x7F, 14}, {'\t', 165},
};
constexpr char32_t alt_dropped[] = {'8', '*', ']', '}'};

// Sequences of cursor and function keys: tmux and the Linux console send
// "\E[1~" for Home and "\E[4~" for End whatever TERM says, and some
// terminals send the CSI forms of the arrows. The texts follow the ESC.
struct EscapeSequenceKey {
    const char* sequence;
    uint8_t scan;
};
constexpr EscapeSequenceKey escape_sequence_keys[] = {
    {"[A", scan_up},      {"[B", scan_down},    {"[C", scan_right},    {"[D", scan_left},
    {"[H", scan_home},    {"[F", scan_end},     {"OA", scan_up},       {"OB", scan_down},
    {"OC", scan_right},   {"OD", scan_left},    {"OH", scan_home},     {"OF", scan_end},
    {"[1~", scan_home},   {"[7~", scan_home},   {"[4~", scan_end},     {"[8~", scan_end},
    {"[2~", scan_insert}, {"[3~", scan_delete}, {"[5~", scan_page_up}, {"[6~", scan_page_down},
    {"OP", scan_f1},      {"OQ", scan_f2},      {"OR", scan_f3},       {"OS", scan_f4},
    {"[11~", scan_f1},    {"[12~", scan_f2},    {"[13~", scan_f3},     {"[14~", scan_f4},
    {"[15~", scan_f5},    {"[17~", scan_f6},    {"[18~", scan_f7},     {"[19~", scan_f8},
    {"[20~", scan_f9},    {"[21~", scan_f10},
};
constexpr size_t longest_escape_sequence = 16;

// The keypad in application mode (what keypad(TRUE) asks for) sends ESC O
// and a letter; these stand for the characters printed on the keys.
struct KeypadKey {
    char32_t final_byte;
    uint8_t character;
};
constexpr KeypadKey keypad_keys[] = {
    {'M', key_enter}, {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'},
    {'n', '.'},       {'o', '/'}, {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'},
    {'t', '4'},       {'u', '5'}, {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'},
};

bool look_up_escape_sequence(const char* sequence, Key& key) {
    for (const EscapeSequenceKey& entry : escape_sequence_keys) {
        if (std::strcmp(entry.sequence, sequence) == 0) {
            key = extended_key(entry.scan);
            return true;
        }
    }
    return false;
}

bool is_final_byte(char32_t c) {
    return c >= 0x40 && c <= 0x7E;
}
bool is_parameter_byte(char32_t c) {
    return c >= 0x30 && c <= 0x3F;
}

// Reads the rest of a sequence whose introducer (`[` or `O`) is in `text`,
// up to its final byte, until no more comes, or up to a character that no
// sequence holds (given back: a key of its own).
void read_sequence(EscapeInput& input, char (&text)[longest_escape_sequence + 1], size_t& used) {
    char32_t more;
    while (input.next(more)) {
        if (more < 0x20 || more > 0x7E) {
            input.give_back(more);
            break;
        }
        if (used < longest_escape_sequence) text[used++] = static_cast<char>(more);
        if (is_final_byte(more)) break;
    }
    text[used] = '\0';
}

bool decode_control_sequence(EscapeInput& input, Key& key) {
    char text[longest_escape_sequence + 1] = {'[', '\0'};
    size_t used = 1;
    read_sequence(input, text, used);
    if (used == 1) {
        key = extended_key(26);  // nothing came after it: Alt+[
        return true;
    }
    return look_up_escape_sequence(text, key);
}

// ESC O and a final byte (xterm puts modifier digits before it).
bool decode_single_shift(EscapeInput& input, Key& key) {
    char32_t first;
    if (!input.next(first)) {
        key = extended_key(alt_letter_scan['O' - 'A']);
        return true;
    }
    if (!is_final_byte(first) && !is_parameter_byte(first)) {
        // Alt+O, then a key of another kind.
        input.give_back(first);
        key = extended_key(alt_letter_scan['O' - 'A']);
        return true;
    }
    if (is_final_byte(first)) {
        for (const KeypadKey& entry : keypad_keys) {
            if (entry.final_byte == first) {
                key = char_key(entry.character);
                return true;
            }
        }
    }
    char text[longest_escape_sequence + 1] = {'O', static_cast<char>(first), '\0'};
    size_t used = 2;
    if (!is_final_byte(first)) read_sequence(input, text, used);
    return look_up_escape_sequence(text, key);
}

}  // namespace

bool decode_escape(EscapeInput& input, Key& key) {
    char32_t next;
    if (!input.next(next)) {
        key = char_key(key_escape);
        return true;
    }
    if (next == '[') return decode_control_sequence(input, key);
    if (next == 'O') return decode_single_shift(input, key);
    const char32_t upper = next >= 'a' && next <= 'z' ? next - ('a' - 'A') : next;
    if (upper >= 'A' && upper <= 'Z') {
        key = extended_key(alt_letter_scan[upper - 'A']);
        return true;
    }
    if (next == ' ') {
        key = char_key(' ');  // Alt+Space is a space on the PC
        return true;
    }
    for (const AltKey& entry : alt_other_keys) {
        if (entry.character == next) {
            key = extended_key(entry.scan);
            return true;
        }
    }
    for (char32_t dropped : alt_dropped) {
        if (dropped == next) return false;
    }
    // ESC, then a key of its own (another ESC, a control key, a non-ASCII character).
    input.give_back(next);
    key = char_key(key_escape);
    return true;
}

namespace {

class TextEscapeInput final : public EscapeInput {
  public:
    explicit TextEscapeInput(std::string_view text) : rest(text) {}
    bool next(char32_t& character) override {
        if (given_back.empty() && rest.empty()) return false;
        if (!given_back.empty()) {
            character = given_back.back();
            given_back.pop_back();
        } else {
            character = static_cast<unsigned char>(rest.front());
            rest.remove_prefix(1);
        }
        return true;
    }
    void give_back(char32_t character) override { given_back.push_back(character); }
    bool used_up() const { return rest.empty() && given_back.empty(); }

  private:
    std::string_view rest;
    std::u32string given_back;
};

}  // namespace

bool decode_escape_text(std::string_view after_escape, Key& key) {
    TextEscapeInput input(after_escape);
    return decode_escape(input, key) && input.used_up();
}
