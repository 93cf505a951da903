#include "terminal/escape_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// The characters after an ESC as a string; the end of the string is where
// nothing more arrives within the escape delay.
class ScriptedEscapeInput final : public EscapeInput {
  public:
    explicit ScriptedEscapeInput(std::u32string text) : rest(std::move(text)) {}
    bool next(char32_t& character) override {
        if (rest.empty()) return false;
        character = rest.front();
        rest.erase(0, 1);
        return true;
    }
    void give_back(char32_t character) override { rest.insert(rest.begin(), character); }
    std::u32string rest;
};

constexpr Key no_key{0xFF, 0xFF};

struct EscapeCase {
    const char* name;
    std::u32string after_escape;
    Key key;              // no_key: the sequence is dropped
    std::u32string rest;  // left to be read as keys of their own
};

TEST(EscapeKeys, SequencesAfterEscape) {
    const EscapeCase cases[] = {
        {"lone ESC", U"", char_key(key_escape), U""},
        {"Alt+a", U"a", extended_key(30), U""},
        {"Alt+Shift+A", U"A", extended_key(30), U""},
        {"Alt+r", U"r", extended_key(19), U""},
        {"Alt+z then typed text", U"zq", extended_key(44), U"q"},
        {"CSI up", U"[A", extended_key(scan_up), U""},
        {"CSI home of tmux", U"[1~", extended_key(scan_home), U""},
        {"CSI F10", U"[21~", extended_key(scan_f10), U""},
        {"SS3 up", U"OA", extended_key(scan_up), U""},
        {"SS3 F1", U"OP", extended_key(scan_f1), U""},
        {"unknown CSI dropped whole", U"[?1;2X", no_key, U""},
        {"unknown CSI, then text", U"[99~ab", no_key, U"ab"},
        {"Alt+[", U"[", extended_key(26), U""},
        {"Alt+[, then Alt+1",
         U"[\x1b"
         U"1",
         extended_key(26),
         U"\x1b"
         U"1"},
        {"CSI cut short by ESC", U"[1\x1b", no_key, U"\x1b"},
        {"keypad Enter", U"OM", char_key(key_enter), U""},
        {"keypad 0", U"Op", char_key('0'), U""},
        {"keypad 1", U"Oq", char_key('1'), U""},
        {"keypad 5", U"Ou", char_key('5'), U""},
        {"keypad 9", U"Oy", char_key('9'), U""},
        {"keypad *", U"Oj", char_key('*'), U""},
        {"keypad +", U"Ok", char_key('+'), U""},
        {"keypad ,", U"Ol", char_key(','), U""},
        {"keypad -", U"Om", char_key('-'), U""},
        {"keypad point", U"On", char_key('.'), U""},
        {"keypad /", U"Oo", char_key('/'), U""},
        {"keypad =", U"OX", char_key('='), U""},
        {"keypad Enter, then text", U"OMx", char_key(key_enter), U"x"},
        {"unknown SS3 dropped whole", U"OZ", no_key, U""},
        {"unknown SS3, then text", U"OZq", no_key, U"q"},
        {"SS3 with a modifier, unknown", U"O5Q", no_key, U""},
        {"Alt+O", U"O", extended_key(24), U""},
        {"Alt+O, then ESC", U"O\x1b", extended_key(24), U"\x1b"},
        {"Alt+1", U"1", extended_key(120), U""},
        {"Alt+0", U"0", extended_key(129), U""},
        {"Alt+Shift+1", U"!", extended_key(120), U""},
        {"Alt+8 never reads as Ctrl+Backspace", U"8", no_key, U""},
        {"Alt+-", U"-", extended_key(130), U""},
        {"Alt+=", U"=", extended_key(131), U""},
        {"Alt+Enter", U"\r", extended_key(28), U""},
        {"Alt+Backspace", U"\x7f", extended_key(14), U""},
        {"Alt+Tab", U"\t", extended_key(165), U""},
        {"Alt+;", U";", extended_key(39), U""},
        {"Alt+'", U"'", extended_key(40), U""},
        {"Alt+`", U"`", extended_key(41), U""},
        {"Alt+\\", U"\\", extended_key(43), U""},
        {"Alt+,", U",", extended_key(51), U""},
        {"Alt+.", U".", extended_key(52), U""},
        {"Alt+/", U"/", extended_key(53), U""},
        {"Alt+? (shifted /)", U"?", extended_key(53), U""},
        {"Alt+] never reads as ESC", U"]", no_key, U""},
        {"Alt+Space is a space", U" ", char_key(' '), U""},
        {"ESC twice", U"\x1b", char_key(key_escape), U"\x1b"},
        {"ESC, then Ctrl+S", U"\x13", char_key(key_escape), U"\x13"},
        {"ESC, then a letter outside ASCII", U"\u00e9", char_key(key_escape), U"\u00e9"},
    };
    for (const EscapeCase& c : cases) {
        ScriptedEscapeInput input(c.after_escape);
        Key key = no_key;
        const bool has_key = decode_escape(input, key);
        const bool want_key = c.key.code != no_key.code || c.key.scan != no_key.scan;
        EXPECT_EQ(has_key, want_key) << c.name;
        if (want_key && has_key) {
            EXPECT_EQ(key.code, c.key.code) << c.name;
            EXPECT_EQ(key.scan, c.key.scan) << c.name;
        }
        EXPECT_TRUE(input.rest == c.rest) << c.name;
    }
}

// Sequences as terminal descriptions give them for keys that ncurses names
// by their place or by an extended name.
TEST(EscapeKeys, WholeSequencesFromTheDescription) {
    struct TextCase {
        const char* after_escape;
        bool stands_for_a_key;
        Key key;
    };
    const TextCase cases[] = {
        {"Oq", true, char_key('1')},          // kc1 of xterm, ka1 of vt100
        {"Ow", true, char_key('7')},          // ka1 of xterm
        {"Op", true, char_key('0')},          // kpZRO of xterm
        {"OM", true, char_key(key_enter)},    // kent
        {"OA", true, extended_key(scan_up)},  // kcuu1
        {"[G", false, no_key},                // kb2 of the Linux console: no key here
        {"[1;5A", false, no_key},             // a modified arrow
        {"OMx", false, no_key},               // more than one key
        {"", true, char_key(key_escape)},
    };
    for (const TextCase& c : cases) {
        Key key = no_key;
        EXPECT_EQ(decode_escape_text(c.after_escape, key), c.stands_for_a_key) << c.after_escape;
        if (c.stands_for_a_key) {
            EXPECT_EQ(key.code, c.key.code) << c.after_escape;
            EXPECT_EQ(key.scan, c.key.scan) << c.after_escape;
        }
    }
}

// No extended key made for Alt with a key that is not a letter may reach a
// command: its scan code is none that the program binds or compares.
TEST(EscapeKeys, AltKeysThatAreNotLettersBindNothing) {
    const uint8_t bound[] = {key_backspace,
                             key_tab,
                             key_enter,
                             key_escape,
                             key_ctrl_backspace,
                             12,
                             19,
                             5,
                             2,
                             16,
                             scan_home,
                             scan_up,
                             scan_left,
                             scan_right,
                             scan_end,
                             scan_down,
                             scan_page_up,
                             scan_page_down,
                             scan_insert,
                             scan_delete};
    for (char32_t c = 0x21; c < 0x7F; ++c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '[' || c == 'O') continue;
        ScriptedEscapeInput input(std::u32string(1, c));
        Key key = no_key;
        if (!decode_escape(input, key)) continue;
        EXPECT_EQ(key.code, 0) << char(c);
        for (uint8_t code : bound) EXPECT_NE(key.scan, code) << char(c);
    }
}

}  // namespace
