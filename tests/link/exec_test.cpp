// EXEC end to end with the simulated unit: the script resets, clears and
// loads the unit, reads the reset vector and runs the program; Ctrl-B stops
// it and W shows the stopped line in the listing.
#include <gtest/gtest.h>

#include <string>

#include "core/products.h"
#include "link/target_commands.h"
#include "platform/screen.h"
#include "target_session.h"

namespace {

// START at 080, fifteen NOPs, then LOOP at 091 and its branch at 092, and
// ten more NOPs that never run (so the loop's lines can top the window).
std::string padded_loop() {
    const std::string nop = "        NOP\r\n";
    std::string text = "        ORG  $80\r\nSTART   LDA  #1\r\n";
    for (int k = 0; k < 15; ++k) text += nop;
    text += "LOOP    INCA\r\n        BRA  LOOP\r\n";
    for (int k = 0; k < 10; ++k) text += nop;
    return text + "        ORG  $7FE\r\n        FDB  START\r\n        END\r\n";
}

// Rows 1..25 as one text, for finding replies in their order.
std::string screen_text() {
    std::string text;
    for (int r = 1; r <= screen_rows; ++r) text += screen_row_trimmed(r) + "\n";
    return text;
}

TEST(Exec, TheScriptLoadsTheProgramAndRunsItFromItsResetVector) {
    SessionDir dir;
    run_session(load_and_assemble(dir, padded_loop()).type("X").pause(10000));
    // What the unit answered to the steps that stay on the screen, in order.
    const char* const replies[] = {"BREAKPOINT 3 DELETED",
                                   ":M",
                                   "ADR:7FE",
                                   "7FE 00:",
                                   "7FF 80:",
                                   ":R",
                                   "REG:P",
                                   "PC:080",
                                   ":V",
                                   "RUNNING FROM 080"};
    const std::string text = screen_text();
    size_t at = 0;
    for (const char* reply : replies) {
        const size_t found = text.find(std::string(reply) + "\n", at);
        ASSERT_NE(found, std::string::npos) << reply << "\n" << screen_dump();
        at = found;
    }
    EXPECT_FALSE(current_link().exec_mode);
    EXPECT_EQ(error_beep_count(), 0);
}

TEST(Exec, CtrlBStopsTheProgramAndWShowsItsLineInTheListing) {
    SessionDir dir;
    Keys keys = load_and_assemble(dir, padded_loop()).type("X").pause(10000);
    keys.key(ctrl_b_key).pause(answer_wait_ms).type("W");
    run_session(keys);
    ASSERT_TRUE(current_link().capture_text == "091" || current_link().capture_text == "092")
        << current_link().capture_text;
    const int prompt = last_row_equal("ASM>:");
    ASSERT_GT(prompt, 8) << screen_dump();
    // The stopped line tops the window of 8 rows over the prompt.
    const std::string top = screen_row_trimmed(prompt - 8);
    EXPECT_EQ(top.substr(0, 4), "0" + current_link().capture_text) << screen_dump();

    // A label jump puts its line at the top; Down scrolls one line on.
    keys.type("START").enter();
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(prompt - 8), "0080 A601   START   LDA   #1") << screen_dump();
    keys.extended(scan_down);
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(prompt - 8), "0082 9D             NOP") << screen_dump();
    EXPECT_EQ(screen_row_trimmed(prompt - 1), "0089 9D             NOP") << screen_dump();
    // ESC back to the terminal, ESC out.
    keys.escape();
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(prompt), ">:");
    keys.escape();
    run_session(keys);
    EXPECT_TRUE(menu_waits()) << screen_dump();
}

TEST(Exec, WithoutAnObjectThereIsNothingToExecute) {
    SessionDir dir;
    run_session(Keys{}.type("X"));
    const int title = last_row_equal("EXECUTION");
    ASSERT_GT(title, 0) << screen_dump();
    EXPECT_EQ(screen_row_trimmed(title + 1), " NOTHING TO EXECUTE");
    EXPECT_TRUE(menu_waits()) << screen_dump();
    EXPECT_EQ(error_beep_count(), 1);
}

// The same program with 960 bytes of data after it: its download takes a
// second at 9600 baud.
std::string padded_loop_with_data() {
    std::string text = padded_loop();
    std::string data = "        ORG  $100\r\n";
    for (int k = 0; k < 60; ++k) data += "        FCB  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\r\n";
    return text.insert(text.find("        ORG  $7FE"), data);
}

// A download left interrupted by the last connection does not abandon EXEC:
// the script's own reset takes the place of the long break it was owed.
TEST(Exec, ADownloadInterruptedBeforeDoesNotAbandonTheScript) {
    SessionDir dir;
    Keys keys = load_and_assemble(dir, padded_loop_with_data());
    keys.type("T").pause(answer_wait_ms).type("L").pause(200).type(" ").key(0x1D);
    keys.pause(500).type("X").pause(15000);
    run_session(keys);
    EXPECT_NE(screen_text().find("RUNNING FROM 080\n"), std::string::npos) << screen_dump();
    EXPECT_EQ(last_row_equal(" RESET VECTOR NOT READ, SCRIPT ABANDONED"), 0);
    EXPECT_FALSE(current_link().download_interrupted);
}

}  // namespace
