// Ctrl+L: the label-field search, find all, and find and replace.
#include <gtest/gtest.h>

#include <vector>

#include "core/shared_state.h"
#include "editor/editor_state.h"
#include "editor_session.h"
#include "platform/screen.h"

namespace {

struct Stop {
    int line;
    int row;
    int column;
};

struct SearchCase {
    const char* name;
    std::string text;
    const char* choice;  // F or A
    const char* wanted;
    std::vector<Stop> stops;  // each match in order; SEARCH FAILED follows
};

TEST(LabelSearch, MatchesInOrderThenSearchFailed) {
    const std::string labels =
        " LOOP NOP\r\n*LOOP COMMENT\r\nLOOP1 NOP\r\nLOOP\r\nLOOPX NOP\r\n* ANOTHER\r\n"
        "   LOOP\r\n\r\nLOOP    NOP\r\nLOOP  BRA LOOP\r\n";
    const SearchCase cases[] = {
        {"label field", labels, "F", "LOOP", {{9, 10, 1}, {10, 11, 1}}},
        {"label field on the first line", "LOOP NOP\r\n", "F", "LOOP", {{1, 2, 1}}},
        {"label field: a last line without its blank", "A NOP\r\nLOOP", "F", "LOOP", {}},
        {"label field: lower case is not matched", "loop NOP\r\n", "F", "LOOP", {}},
        {"find all",
         "LOOP1 NOP\r\n BRA LOOP\r\n* LOOP HERE\r\nAAA\r\n",
         "A",
         "LOOP",
         {{1, 2, 1}, {2, 3, 6}, {3, 4, 3}}},
        {"find all overlaps", "X\r\nAAA\r\n", "A", "AA", {{2, 3, 1}, {2, 3, 2}}},
        {"find all across bare LF lines", "AB\nCAB\n", "A", "AB", {{1, 2, 1}, {2, 3, 2}}},
    };
    for (const SearchCase& c : cases) {
        SessionDir dir;
        Keys keys = edit_text(dir, c.text);
        keys.key(ctrl_l).type(c.choice).type(c.wanted).enter();
        for (size_t k = 0; k <= c.stops.size(); ++k) {
            run_session(keys);
            if (k == c.stops.size()) {
                EXPECT_EQ(screen_row_trimmed(1).substr(16), "SEARCH FAILED") << c.name;
                EXPECT_EQ(screen_attribute_at(1, 17), attribute_normal) << c.name;
                EXPECT_FALSE(screen.cursor_visible) << c.name;
                break;
            }
            EXPECT_EQ(screen_row_trimmed(1).substr(16), "[ESC] EXIT  [CR] NEXT") << c.name;
            EXPECT_EQ(cursor_line_number(), c.stops[k].line) << c.name << " stop " << k;
            EXPECT_EQ(screen.cursor_row, c.stops[k].row) << c.name << " stop " << k;
            EXPECT_EQ(screen.cursor_column, c.stops[k].column) << c.name << " stop " << k;
            keys.enter();
        }
        keys.enter();  // past SEARCH FAILED: the header is back
        run_session(keys);
        EXPECT_EQ(screen_row_trimmed(1).substr(0, 28), "\"TEST.SRC\"       [CTRL] [L]L") << c.name;
    }
}

TEST(LabelSearch, MenuAndPrompts) {
    SessionDir dir;
    Keys keys = edit_text(dir, "A NOP\r\n");
    keys.key(ctrl_l);
    run_session(keys);
    EXPECT_EQ(screen_row_text(1).substr(16),
              "LABEL: [F]FIND IN LAB.FIELD  [A]FIND ALL  [R]REPLACE            ");
    EXPECT_EQ(screen_attribute_at(1, 17), attribute_bright);
    keys.type("f");
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(16), "FIND LABEL IN LABEL FIELD >:");
    EXPECT_EQ(screen.cursor_column, 45);
    EXPECT_EQ(screen.cursor_start_line, shared.cursor_start_line);  // the normal shape at a prompt
    keys.escape();  // an empty answer ends the search
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(0, 10), "\"TEST.SRC\"");
    EXPECT_EQ(screen.cursor_start_line, 0);
    EXPECT_EQ(screen.cursor_row, 2);
}

TEST(LabelSearch, EscapeLeavesTheCursorOnTheMatchReadyToEdit) {
    SessionDir dir;
    Keys keys = edit_text(dir, numbered_lines(30, " NOP ") + "HERE NOP\r\n");
    keys.key(ctrl_l).type("F").type("HERE").enter().escape().type("X").extended(scan_down);
    run_session(keys);
    EXPECT_EQ(source_text(), numbered_lines(30, " NOP ") + "XHERE NOP\r\n");
    EXPECT_EQ(screen_row_trimmed(1).substr(0, 10), "\"TEST.SRC\"");
}

struct ReplaceCase {
    const char* name;
    std::string text;
    const char* old_text;
    const char* new_text;
    const char* answers;  // one key per offered occurrence: Enter, blank or ESC
    std::string result;
};

TEST(Replace, OccurrenceByOccurrence) {
    const ReplaceCase cases[] = {
        {"shorter label keeps the mnemonic in column 9", "LOOP    LDA #1\r\n", "LOOP", "L", "\r",
         "L       LDA #1\r\n"},
        {"longer label keeps the mnemonic in column 9", "L       LDA #1\r\n", "L", "LOOPX", "\r",
         "LOOPX   LDA #1\r\n"},
        {"beyond column 8 no realignment", "        BRA LOOP\r\n", "LOOP", "L", "\r",
         "        BRA L\r\n"},
        {"within column 8 realignment also in an operand", " BRA LOOP\r\n", "LOOP", "L", "\r",
         " BRA L   \r\n"},
        {"blank skips, enter replaces", "LOOP NOP\r\n        BRA LOOP\r\n", "LOOP", "XY", " \r",
         "LOOP NOP\r\n        BRA XY\r\n"},
        {"escape ends", "LOOP NOP\r\n BRA LOOP\r\n", "LOOP", "XY", "\x1b",
         "LOOP NOP\r\n BRA LOOP\r\n"},
        {"every occurrence", "AB AB\r\nAB\r\n", "AB", "C", "\r\r\r", "C  C \r\nC \r\n"},
        {"a last line without CR LF", "X NOP\r\n        BRA LOOP", "LOOP", "L", "\r",
         "X NOP\r\n        BRA L\r\n"},
    };
    for (const ReplaceCase& c : cases) {
        SessionDir dir;
        Keys keys = edit_text(dir, c.text);
        keys.key(ctrl_l).type("R").type(c.old_text).enter().type(c.new_text).enter();
        keys.type(c.answers);
        run_session(keys);
        EXPECT_EQ(source_text(), c.result) << c.name << "\n" << screen_dump();
    }
}

TEST(Replace, PromptsAndTheConfirmationMessage) {
    SessionDir dir;
    Keys keys = edit_text(dir, "X NOP\r\n BRA LOOP\r\n");
    keys.key(ctrl_l).type("R");
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(16), "FIND AND REPLACE LABEL >:");
    keys.type("LOOP").enter();
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(16), "REPLACE WITH >:");
    keys.type("L").enter();
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(16), "[ESC] EXIT [SPACE] NEXT [CR] REPLACE");
    EXPECT_EQ(screen.cursor_row, 3);
    EXPECT_EQ(screen.cursor_column, 6);
    keys.enter();
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(3), " BRA L");
    EXPECT_EQ(screen_row_trimmed(1).substr(16), "SEARCH FAILED");
}

TEST(Replace, LinesInsideTheBlockAreSkipped) {
    SessionDir dir;
    Keys keys = edit_text(dir, "LOOP NOP\r\n BRA LOOP\r\n");
    keys.key(ctrl_s).key(ctrl_e);  // line 1 is the block
    keys.key(ctrl_l).type("R").type("LOOP").enter().type("L").enter().enter();
    run_session(keys);
    EXPECT_EQ(source_text(), "LOOP NOP\r\n BRA L   \r\n");
}

}  // namespace
