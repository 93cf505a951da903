// The ASM monitor over a listing made by ASSEMBLE in a session: the window
// it opens at, its scrolling and paging, the label prompt, and leaving.
#include "link/asm_monitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/products.h"
#include "core/text_store.h"
#include "platform/screen.h"
#include "session.h"

namespace {

constexpr int bottom_row = 25;
constexpr int window_size = 8;
constexpr int prompt_input_column = 6;  // after "ASM>:"

// 30 listing lines: L01 .. L28 (one NOP each), ABCDEFG, END. Line k holds
// label Lk at address k - 1.
std::string paging_program() {
    std::string text;
    for (int k = 1; k <= 28; ++k) {
        text += (k < 10 ? "L0" : "L") + std::to_string(k) + "     NOP\r\n";
    }
    text += "ABCDEFG NOP\r\n        END\r\n";
    return text;
}
constexpr int paging_lines = 30;

const char short_program[] = "START   LDA  #1\r\nLOOP    BRA  LOOP\r\n        END\r\n";

// The listing's lines without CR LF, trailing blanks dropped as on screen.
std::vector<std::string> listing_lines() {
    const std::string text = store_text(listing_buffer);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Listing lines first .. first + 7 (from 1) as the window shows them: rows
// past the listing's end are blank.
std::vector<std::string> window_from(int first) {
    const std::vector<std::string> lines = listing_lines();
    std::vector<std::string> rows;
    for (int k = first; k < first + window_size; ++k) {
        rows.push_back(k <= static_cast<int>(lines.size()) ? lines[k - 1] : std::string());
    }
    return rows;
}

// The 8 window rows above `prompt_row`.
std::vector<std::string> window_rows(int prompt_row = bottom_row) {
    std::vector<std::string> rows;
    for (int r = prompt_row - window_size; r < prompt_row; ++r) {
        rows.push_back(screen_row_trimmed(r));
    }
    return rows;
}

// Window keys written as letters: d Down, u Up, n PgDn, p PgUp.
Keys moves(const std::string& letters) {
    Keys keys;
    for (char letter : letters) {
        switch (letter) {
            case 'd':
                keys.extended(scan_down);
                break;
            case 'u':
                keys.extended(scan_up);
                break;
            case 'n':
                keys.extended(scan_page_down);
                break;
            case 'p':
                keys.extended(scan_page_up);
                break;
        }
    }
    return keys;
}
Keys operator+(Keys first, const Keys& second) {
    first.keys.insert(first.keys.end(), second.keys.begin(), second.keys.end());
    return first;
}

class AsmMonitor : public ::testing::Test {
  protected:
    // LOAD TEST and ASSEMBLE it through the main menu.
    void assemble(const std::string& program) {
        dir_.write_file("TEST.SRC", program);
        run_session(Keys{}.type("LTEST").enter().type("A"));
        ASSERT_GT(listing_buffer.length, 0u) << screen_dump();
    }

    // A fresh screen with the unit's ':' prompt on `row`, the cursor after
    // it; then the monitor with `keys`. Returns whether the monitor returned
    // (rather than the script running out).
    bool run_monitor(const Keys& keys, const std::string& capture = "", int row = bottom_row) {
        screen_reset();
        screen_set_cursor(row, 1);
        console_print(":");
        sound_before_ = error_beep_count();
        keyboard_use_script(keys.keys);
        bool returned = false;
        try {
            end_ = asm_monitor(capture);
            returned = true;
        } catch (const KeyScriptEnded&) {
        }
        keyboard_use_terminal();
        return returned;
    }

    void expect_prompt_waiting(const std::string& typed = "") {
        EXPECT_EQ(screen_row_trimmed(bottom_row), "ASM>:" + typed) << screen_dump();
        EXPECT_EQ(screen.cursor_row, bottom_row);
        EXPECT_EQ(screen.cursor_column, prompt_input_column + static_cast<int>(typed.size()));
        EXPECT_TRUE(screen.cursor_visible);
    }

    SessionDir dir_;
    int sound_before_ = 0;
    MonitorEnd end_ = MonitorEnd::back_to_terminal;  // how the last run_monitor ended
};

TEST_F(AsmMonitor, TheFixtureListingHasItsLinesWhereTheTestsExpectThem) {
    assemble(paging_program());
    const std::vector<std::string> lines = listing_lines();
    ASSERT_EQ(static_cast<int>(lines.size()), paging_lines);
    EXPECT_EQ(lines[0], "0000 9D     L01     NOP");
    EXPECT_EQ(lines[6], "0006 9D     L07     NOP");
    EXPECT_EQ(lines[28], "001C 9D     ABCDEFG NOP");
}

struct NoListingCase {
    int cursor_row;   // the row of the unit's prompt
    int message_row;  // where " NO ASM FILE" ends up
};

TEST_F(AsmMonitor, WithoutAListingItSaysSoAndReturnsWithoutBeeping) {
    const NoListingCase cases[] = {{bottom_row, bottom_row - 1}, {10, 10}};
    for (const NoListingCase& c : cases) {
        discard_products();
        EXPECT_TRUE(run_monitor(Keys{}, "006", c.cursor_row)) << c.cursor_row;
        EXPECT_EQ(screen_row_trimmed(c.message_row), " NO ASM FILE") << screen_dump();
        EXPECT_EQ(screen_row_trimmed(c.message_row + 1), ">:");
        EXPECT_EQ(screen.cursor_row, c.message_row + 1);
        EXPECT_EQ(screen.cursor_column, 3);
        EXPECT_TRUE(screen.cursor_visible);
        EXPECT_EQ(error_beep_count(), sound_before_);
    }
}

struct OpeningCase {
    const char* name;
    const char* capture;  // the unit's program counter
    int top_line;         // listing line in the window's top row
};

TEST_F(AsmMonitor, OpensAtTheProgramCountersLineOrAtTheFirstLine) {
    const OpeningCase cases[] = {
        {"program counter found", "006", 7},
        {"nothing captured", "", 1},
        {"no line at that address", "7FF", 1},
        {"a part of the address needs a blank after it", "00", 1},
        {"near the end the last lines fill the window", "01C", 24},
    };
    assemble(paging_program());
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        run_monitor(Keys{}, c.capture);
        EXPECT_EQ(window_rows(), window_from(c.top_line)) << screen_dump();
        expect_prompt_waiting();
    }
}

struct PromptRowCase {
    int cursor_row;  // the row of the unit's prompt
    int prompt_row;  // the row of "ASM>:"
};

TEST_F(AsmMonitor, ThePromptRowIsEightRowsBelowTheCursorsRowOrTheLastRow) {
    const PromptRowCase cases[] = {{bottom_row, bottom_row}, {20, bottom_row}, {3, 11}, {1, 9}};
    assemble(paging_program());
    for (const PromptRowCase& c : cases) {
        SCOPED_TRACE(c.cursor_row);
        run_monitor(Keys{}, "", c.cursor_row);
        EXPECT_EQ(screen_row_trimmed(c.prompt_row), "ASM>:") << screen_dump();
        EXPECT_EQ(window_rows(c.prompt_row), window_from(1));
        EXPECT_EQ(screen.cursor_row, c.prompt_row);
    }
}

TEST_F(AsmMonitor, AShortListingIsShownWholeAndNoWindowKeyMovesIt) {
    assemble(short_program);
    ASSERT_EQ(listing_lines().size(), 3u);
    for (const char* letters : {"", "d", "n", "u", "p", "ddnnuupp"}) {
        SCOPED_TRACE(letters);
        run_monitor(moves(letters));
        EXPECT_EQ(window_rows(), window_from(1)) << screen_dump();
        EXPECT_EQ(screen_row_trimmed(17), "0000 A601   START   LDA   #1");
        expect_prompt_waiting();
    }
}

struct MoveCase {
    const char* name;
    std::string letters;  // d Down, u Up, n PgDn, p PgUp
    int top_line;         // listing line in the window's top row afterwards
};

TEST_F(AsmMonitor, WindowKeysScrollAndPage) {
    const MoveCase cases[] = {
        {"Down", "d", 2},
        {"Down three times", "ddd", 4},
        {"Down then Up", "du", 1},
        {"Up at the top", "u", 1},
        {"PgUp at the top", "p", 1},
        {"PgDn: the bottom line goes to the top", "n", 8},
        {"PgDn twice", "nn", 15},
        {"PgDn then PgUp returns", "np", 1},
        {"two PgDn, one PgUp", "nnp", 8},
        {"Down to the last full window", std::string(22, 'd'), 23},
        {"Down once more leaves the bottom row blank", std::string(23, 'd'), 24},
        {"Down at the end does nothing", std::string(26, 'd'), 24},
        {"Up after the end", std::string(23, 'd') + "u", 23},
        {"Down again after Up from the end", std::string(23, 'd') + "ud", 24},
        {"PgDn onto the last page fills the window from the end", "nnnn", 24},
        {"PgDn on the last page does nothing", "nnnnnn", 24},
        {"Down on the last page does nothing", "nnnnd", 24},
        {"Up from the last page", "nnnnu", 23},
        {"PgDn after Up from the last page", "nnnnun", 24},
        {"PgUp from the last page", "nnnnp", 17},
        {"PgUp within 7 lines of the start goes to the first line", "dddp", 1},
        {"then Up does nothing", "dddpu", 1},
        {"then PgUp does nothing", "dddpp", 1},
        {"Up back to the top, then Up does nothing", "dduuu", 1},
        {"Down after Up at the top", "duud", 2},
    };
    assemble(paging_program());
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(run_monitor(moves(c.letters)));
        EXPECT_EQ(window_rows(), window_from(c.top_line)) << screen_dump();
        expect_prompt_waiting();
    }
}

struct LabelCase {
    const char* name;
    Keys keys;
    int top_line;  // listing line in the window's top row afterwards
};

TEST_F(AsmMonitor, ATypedLabelMovesItsLineToTheTop) {
    const LabelCase cases[] = {
        {"found", Keys{}.type("L10").enter(), 10},
        {"found from any window", moves("nnn") + Keys{}.type("L02").enter(), 2},
        {"near the end the last lines fill the window", Keys{}.type("L27").enter(), 24},
        {"eighth character ignored", Keys{}.type("ABCDEFGH").enter(), 24},
        {"CR with no label does nothing", moves("d") + Keys{}.enter(), 2},
        {"ESC clears the label and typing starts afresh",
         Keys{}.type("L2").escape().enter().type("L10").enter(), 10},
        {"an extended key with scan code 13 is CR", Keys{}.type("L10").extended(13), 10},
        {"an extended key with scan code 27 is ESC",
         Keys{}.type("L2").extended(27).type("L10").enter(), 10},
        {"an extended key never types", Keys{}.extended('L').enter(), 1},
    };
    assemble(paging_program());
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(run_monitor(c.keys));
        EXPECT_EQ(window_rows(), window_from(c.top_line)) << screen_dump();
        expect_prompt_waiting();
    }
}

struct EchoCase {
    const char* typed;  // keys typed at the prompt
    const char* shown;  // the label echoed after "ASM>:"
};

TEST_F(AsmMonitor, TypedCharactersAreEchoedAsTypedUpToSeven) {
    const EchoCase cases[] = {
        {"L1", "L1"},     {"low", "low"},     {"ABCDEFGHIJ", "ABCDEFG"},
        {"a b~", "a b~"}, {"x\x7f\x1f", "x"},
    };
    assemble(paging_program());
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.typed);
        run_monitor(Keys{}.type(c.typed));
        expect_prompt_waiting(c.shown);
        EXPECT_EQ(window_rows(), window_from(1));
    }
}

struct NotFoundCase {
    const char* typed;
};

TEST_F(AsmMonitor, ALabelNotFoundIsAcknowledgedWithCrAndChangesNothing) {
    // Lower-case letters are searched as typed, so "l10" does not find L10;
    // a label's beginning alone does not match.
    const NotFoundCase cases[] = {{"l10"}, {"L1"}, {"NOSUCH"}, {"NOP"}};
    assemble(paging_program());
    for (const NotFoundCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const Keys search = moves("d") + Keys{}.type(c.typed).enter();
        run_monitor(search);
        EXPECT_EQ(screen_row_trimmed(bottom_row), "LABEL NOT FOUND");
        EXPECT_EQ(window_rows(), window_from(2));

        // Only CR ends the message: window keys and typing are ignored.
        run_monitor(search + moves("nd").type("X").escape());
        EXPECT_EQ(screen_row_trimmed(bottom_row), "LABEL NOT FOUND");
        EXPECT_EQ(window_rows(), window_from(2));

        run_monitor(search + moves("nd").escape().enter());
        expect_prompt_waiting();
        EXPECT_EQ(window_rows(), window_from(2));

        // The window keys work as before the search.
        run_monitor(search + Keys{}.enter() + moves("d"));
        EXPECT_EQ(window_rows(), window_from(3));
        run_monitor(search + Keys{}.enter() + moves("u"));
        EXPECT_EQ(window_rows(), window_from(1));
        run_monitor(search + Keys{}.enter() + moves("n"));
        EXPECT_EQ(window_rows(), window_from(9));
    }
}

TEST_F(AsmMonitor, AJumpSetsTheWindowFlagsFromWhatItDraws) {
    // From the last page (at the end) and from the first (at the top), a
    // jump must leave Down and Up working in the window it draws.
    const LabelCase cases[] = {
        {"Down after a jump back from the last page",
         moves("nnnn") + Keys{}.type("L02").enter() + moves("d"), 3},
        {"PgDn after a jump back from the last page",
         moves("nnnn") + Keys{}.type("L02").enter() + moves("n"), 9},
        {"Up after a jump from the first page", Keys{}.type("L10").enter() + moves("u"), 9},
        {"PgUp after a jump from the first page", Keys{}.type("L20").enter() + moves("p"), 13},
        {"Up after a jump to the first line does nothing",
         moves("nn") + Keys{}.type("L01").enter() + moves("u"), 1},
        {"Down after a jump onto the last lines", Keys{}.type("L27").enter() + moves("d"), 24},
    };
    assemble(paging_program());
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        run_monitor(c.keys);
        EXPECT_EQ(window_rows(), window_from(c.top_line)) << screen_dump();
    }
}

struct LeaveCase {
    const char* name;
    Keys keys;
};

TEST_F(AsmMonitor, EscWithNoLabelLeavesWithTheTerminalPrompt) {
    const LeaveCase cases[] = {
        {"ESC", Keys{}.escape()},
        {"after a label was cleared", Keys{}.type("ABCDEFG").escape().escape()},
        {"after scrolling", moves("ndd").escape()},
        {"an extended key with scan code 27", Keys{}.extended(27)},
    };
    assemble(paging_program());
    const std::string source = source_text();
    const std::string listing = store_text(listing_buffer);
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(run_monitor(c.keys));
        EXPECT_EQ(end_, MonitorEnd::back_to_terminal);
        EXPECT_EQ(screen_row_text(bottom_row).substr(0, 7), ">:     ") << screen_dump();
        EXPECT_EQ(screen.cursor_row, bottom_row);
        EXPECT_EQ(screen.cursor_column, 3);
        EXPECT_TRUE(screen.cursor_visible);
        EXPECT_EQ(source_text(), source);
        EXPECT_EQ(store_text(listing_buffer), listing);
    }
}

// Ctrl-] leaves the monitor and, as in the terminal, the connection: at the
// prompt, with a label typed, and while "LABEL NOT FOUND" waits for CR.
TEST_F(AsmMonitor, CtrlRightBracketLeavesTheConnectionToo) {
    constexpr uint8_t ctrl_right_bracket = 0x1D;
    const LeaveCase cases[] = {
        {"at the prompt", Keys{}.key(ctrl_right_bracket)},
        {"with a label typed", Keys{}.type("ABC").key(ctrl_right_bracket)},
        {"after scrolling", moves("ndd").key(ctrl_right_bracket)},
        {"at LABEL NOT FOUND", Keys{}.type("NONE").enter().type("X").key(ctrl_right_bracket)},
    };
    assemble(paging_program());
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(run_monitor(c.keys));
        EXPECT_EQ(end_, MonitorEnd::leave_connection);
        EXPECT_EQ(screen_row_text(bottom_row).substr(0, 7), ">:     ") << screen_dump();
    }
}

}  // namespace
