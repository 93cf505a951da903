// PRINT ASM in whole sessions, with a file as the printer: the title and the
// range menu, every range and its questions, the label search's rules, and
// the bytes that reach the printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_menu.h"
#include "core/run_notes.h"
#include "core/text_store.h"
#include "platform/screen.h"
#include "print_support.h"
#include "session.h"

namespace {

const char range_menu_row[] =
    "[L] LAB. TO LAB.   [S] START TO LAB.   [E] LAB. TO END     [C] COMPLETLY";
const char printed[] = " TEST.ASM PRINTED";
const char printer_file[] = "printer.out";

// The rows from the last "PRINT" title on.
std::vector<std::string> rows_from_print_title() {
    std::vector<std::string> rows;
    const int title = last_row_equal("PRINT");
    for (int r = title; title > 0 && r <= screen_rows; ++r) rows.push_back(screen_row_trimmed(r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

// The rows PRINT shows for one range command: the title and the range menu,
// the command's rows, then the menu drawn again.
std::vector<std::string> print_rows(std::vector<std::string> command_rows) {
    std::vector<std::string> rows = {"PRINT", range_menu_row};
    rows.insert(rows.end(), command_rows.begin(), command_rows.end());
    rows.push_back(range_menu_row);
    rows.push_back(">:");
    return rows;
}

struct PrintSession {
    SessionDir dir;
    PrinterVariable printer{"LPT1", dir.host_path(printer_file).c_str()};

    PrintSession() { dir.write_file("TEST.SRC", print_test_program); }
    void run(const Keys& print_keys) {
        run_session(load_and_assemble().type("P").then(print_keys));
    }
    std::string printed_bytes() const { return dir.read_file(printer_file); }
};

TEST(PrintListing, EmptyListingHasNothingToPrint) {
    SessionDir dir;
    PrinterVariable printer("LPT1", dir.host_path(printer_file).c_str());
    run_session(Keys{}.type("P"));
    const int title = last_row_equal("PRINT");
    ASSERT_GT(title, 0) << screen_dump();
    EXPECT_EQ(screen_row_trimmed(title + 1), " NOTHING TO PRINT");
    EXPECT_EQ(screen_row_trimmed(title + 2), title_line);  // no range menu
    EXPECT_EQ(error_beep_count(), 1);
    EXPECT_FALSE(dir.exists(printer_file));
}

TEST(PrintListing, RangeMenuFromTheCursorRowAndEscapeLeaves) {
    PrintSession session;
    session.run(Keys{}.escape());
    const int title = last_row_equal("PRINT");
    ASSERT_GT(title, 0) << screen_dump();
    EXPECT_EQ(screen_row_trimmed(title + 1), range_menu_row);
    EXPECT_EQ(screen_row_trimmed(title + 2).rfind(title_line, 0), 0u) << screen_dump();
    EXPECT_EQ(error_beep_count(), 0);
    EXPECT_FALSE(session.dir.exists(printer_file));
}

TEST(PrintListing, KeysThatChooseNothingDrawTheMenuAgain) {
    PrintSession session;
    session.run(Keys{}.type("X").extended(72));
    EXPECT_EQ(
        rows_from_print_title(),
        (std::vector<std::string>{"PRINT", range_menu_row, range_menu_row, range_menu_row, ">:"}))
        << screen_dump();
    EXPECT_FALSE(session.dir.exists(printer_file));
}

TEST(PrintListing, EveryRangePrintsItsLinesByteForByte) {
    struct Case {
        const char* keys;
        size_t first_line;
        size_t last_line;
        std::vector<std::string> rows;  // between the two range menus
    };
    const Case cases[] = {
        {"C", 0, 8, {printed}},
        {"c", 0, 8, {printed}},
        {"ELOOP\r", 2, 8, {"PRINT FROM LABEL TO END", "LABEL :LOOP", printed}},
        {"eloop\r", 2, 8, {"PRINT FROM LABEL TO END", "LABEL :LOOP", printed}},
        {"ELAST\r", 8, 8, {"PRINT FROM LABEL TO END", "LABEL :LAST", printed}},
        {"SNEXT\r", 0, 4, {"PRINT FROM START TO LABEL", "LABEL :NEXT", printed}},
        {"SLAST\r", 0, 8, {"PRINT FROM START TO LABEL", "LABEL :LAST", printed}},
        {"LLOOP\rNEXT\r",
         2,
         4,
         {"PRINT FROM LABEL 1 TO LABEL 2", "START LABEL :LOOP", "END LABEL :NEXT", printed}},
        {"LNEXT\rLOOP\r",
         2,
         4,
         {"PRINT FROM LABEL 1 TO LABEL 2", "START LABEL :NEXT", "END LABEL :LOOP", printed}},
        {"LLOOPS\rLOOPS\r",
         7,
         7,
         {"PRINT FROM LABEL 1 TO LABEL 2", "START LABEL :LOOPS", "END LABEL :LOOPS", printed}},
        {"LSTART\rLAST\r",
         1,
         8,
         {"PRINT FROM LABEL 1 TO LABEL 2", "START LABEL :START", "END LABEL :LAST", printed}},
    };
    for (const Case& c : cases) {
        PrintSession session;
        session.run(Keys{}.type(c.keys));
        ASSERT_EQ(listing_lines().size(), print_test_lines);
        EXPECT_EQ(session.printed_bytes(), listing_lines(c.first_line, c.last_line)) << c.keys;
        EXPECT_EQ(rows_from_print_title(), print_rows(c.rows)) << c.keys << "\n" << screen_dump();
        EXPECT_EQ(error_beep_count(), 0) << c.keys;
    }
}

TEST(PrintListing, PrintsAreAppendedToAFilePrinter) {
    PrintSession session;
    session.run(Keys{}.type("CELAST\r"));
    EXPECT_EQ(session.printed_bytes(), listing_lines(0, 8) + listing_lines(8, 8));
}

TEST(PrintListing, LabelsOnlyInTheLabelFieldWithABlankAfterThem) {
    struct Case {
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {"HIDDEN", "only in a comment line"},
        {"*HIDDEN", "a comment line: '*' in column 13"},
        {"ONLY", "only in an operand"},
        {"TIME", "only in a comment after an operand"},
        {"LOO", "LOOP and LOOPS: a letter follows, not a blank"},
        {"LONGNAME", "nowhere; its search text is longer than the message"},
        {"NOP", "a mnemonic, in column 21"},
    };
    for (const Case& c : cases) {
        PrintSession session;
        session.run(Keys{}.type("E").type(c.name).enter());
        EXPECT_EQ(rows_from_print_title(),
                  print_rows({"PRINT FROM LABEL TO END", std::string("LABEL :") + c.name,
                              " LABEL NOT FOUND"}))
            << c.name << ": " << c.why << "\n"
            << screen_dump();
        EXPECT_EQ(error_beep_count(), 1) << c.name;
        EXPECT_FALSE(session.dir.exists(printer_file)) << c.name;
    }
}

TEST(PrintListing, StartLabelNotFoundAsksNoEndLabel) {
    PrintSession session;
    session.run(Keys{}.type("LNONE\r"));
    EXPECT_EQ(rows_from_print_title(), print_rows({"PRINT FROM LABEL 1 TO LABEL 2",
                                                   "START LABEL :NONE", " LABEL NOT FOUND"}))
        << screen_dump();
    EXPECT_EQ(error_beep_count(), 1);
    EXPECT_FALSE(session.dir.exists(printer_file));
}

TEST(PrintListing, AnEmptyAnswerEndsTheRangeCommandSilently) {
    struct Case {
        const char* keys;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"E\r", {"PRINT FROM LABEL TO END"}},
        {"S\x1b", {"PRINT FROM START TO LABEL"}},
        {"LAB\x1b\x1b", {"PRINT FROM LABEL 1 TO LABEL 2"}},
        {"LLOOP\r\r", {"PRINT FROM LABEL 1 TO LABEL 2", "START LABEL :LOOP"}},
    };
    for (const Case& c : cases) {
        PrintSession session;
        session.run(Keys{}.type(c.keys));
        EXPECT_EQ(rows_from_print_title(), print_rows(c.rows)) << screen_dump();
        EXPECT_EQ(error_beep_count(), 0);
        EXPECT_FALSE(session.dir.exists(printer_file));
    }
}

TEST(PrintListing, ARangeAcrossBothStorageBlocksIsOneText) {
    // 4500 comment lines of 15 listing bytes put SECOND's line in block 2.
    std::string source = "FIRST   NOP\r\n";
    for (int k = 0; k < 4500; ++k) source += "*\r\n";
    source += "SECOND  NOP\r\n        END\r\n";
    struct Case {
        const char* keys;
        bool whole_but_the_end_line;
        bool from_second;
    };
    const Case cases[] = {
        {"C", false, false},
        {"LFIRST\rSECOND\r", true, false},
        {"ESECOND\r", false, true},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        PrinterVariable printer("LPT1", dir.host_path(printer_file).c_str());
        dir.write_file("BIG.SRC", source);
        run_session(Keys{}.type("LBIG").enter().type("AP").type(c.keys));
        const std::vector<std::string> lines = listing_lines();
        ASSERT_EQ(lines.size(), 4503u);
        ASSERT_GT(listing_buffer.length, block1_size);
        const std::string whole = store_text(listing_buffer);
        const size_t second = whole.size() - lines[4502].size() - lines[4501].size();
        ASSERT_GT(second, block1_size);
        std::string expected = whole;
        if (c.whole_but_the_end_line) expected = whole.substr(0, whole.size() - lines[4502].size());
        if (c.from_second) expected = whole.substr(second);
        EXPECT_EQ(dir.read_file(printer_file), expected) << c.keys;
        EXPECT_GT(last_row_equal(" BIG.ASM PRINTED"), 0) << c.keys << "\n" << screen_dump();
    }
}

TEST(PrintListing, ANameOfThreeCharactersOrFewerPrintsAnEmptyStem) {
    // A source typed in the editor with no file named: the listing has no name.
    SessionDir dir;
    PrinterVariable printer("LPT1", dir.host_path(printer_file).c_str());
    run_session(Keys{}.type("E").type(" NOP").enter().type(" END").escape().type("APC"));
    ASSERT_GT(listing_buffer.length, 0u) << screen_dump();
    EXPECT_GT(last_row_equal(" .ASM PRINTED"), 0) << screen_dump();
    EXPECT_EQ(dir.read_file(printer_file), store_text(listing_buffer));
}

TEST(PrintListing, TheConfiguredPrinterNameChoosesItsVariable) {
    struct Case {
        const char* configured;
        const char* variable;
        const char* error_row;
    };
    const Case cases[] = {
        {"LPT2", "LPT2", " ERROR ON LPT2"},
        {"lpt3", "LPT3", " ERROR ON lpt3"},
        {"PRN", "PRN", " ERROR ON PRN"},
    };
    for (const Case& c : cases) {
        PrintSession session;
        session.dir.write_file("QUILLMOR.CFG", std::string(c.configured) + "\r\n");
        // The default printer's variable names a file; the configured one a
        // file in a missing directory, then a file that prints.
        {
            PrinterVariable missing(c.variable, session.dir.host_path("none/out").c_str());
            session.run(Keys{}.type("C"));
            EXPECT_GT(last_row_equal(c.error_row), 0) << c.configured << "\n" << screen_dump();
            EXPECT_EQ(error_beep_count(), 1) << c.configured;
        }
        PrinterVariable chosen(c.variable, session.dir.host_path("chosen.out").c_str());
        session.run(Keys{}.type("C"));
        EXPECT_EQ(session.dir.read_file("chosen.out"), listing_lines(0, 8)) << c.configured;
        EXPECT_FALSE(session.dir.exists(printer_file)) << c.configured;
    }
}

}  // namespace

namespace {

// A print that cannot start shows " ERROR ON LPT1" and notes the reason for
// the line after the run.
TEST(PrintListing, AFailedPrintNotesItsReason) {
    SessionDir dir;
    dir.write_file("TEST.SRC", print_test_program);
    const std::string printer_path = dir.host_path("missing/print.txt");
    PrinterVariable printer("LPT1", printer_path.c_str());
    run_session(load_and_assemble().type("P").type("C"));
    EXPECT_GT(last_row_equal(" ERROR ON LPT1"), 0) << screen_dump();
    EXPECT_EQ(run_notes_text(run_notes()),
              "quillmor: LPT1 (the file " + printer_path + "): the directory " +
                  dir.host_path("missing") +
                  " does not exist; make it, or set QUILLMOR_LPTn to another file; quillmor "
                  "--check says more\n");
}

}  // namespace
