// TARGET with the simulated unit behind COM1, on the virtual clock: the
// opening break, keys to the unit, breaks, download and upload.
#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "core/products.h"
#include "core/shared_state.h"
#include "core/text_store.h"
#include "link/target_commands.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "serial/serial_port.h"
#include "target_session.h"

namespace {

const char banner[] = "QUILLMOR SIMULATED MC68705P3 UNIT";

Keys target() {
    return Keys{}.type("T");
}

TEST(Terminal, TheOpeningBreakBringsTheUnitToItsPrompt) {
    SessionDir dir;
    run_session(target().pause(answer_wait_ms));
    // One break is a short break: the registers, 0x81, and the prompt.
    const int registers = last_row_starting("[P]=");
    ASSERT_GT(registers, 0) << screen_dump();
    EXPECT_EQ(screen_row_trimmed(registers), "[P]=000 A=00 X=00 C=E8 S=7F");
    EXPECT_EQ(screen_row_trimmed(registers + 1), ":");
    EXPECT_TRUE(screen.cursor_visible);
    EXPECT_EQ(current_link().capture_text, "000");
    EXPECT_EQ(error_beep_count(), 0);
}

TEST(Terminal, SpaceSendsTheLongBreakAndTheUnitResets) {
    SessionDir dir;
    run_session(target().pause(answer_wait_ms).type(" ").pause(answer_wait_ms + 500));
    const int banner_row = last_row_equal(banner);
    ASSERT_GT(banner_row, 0) << screen_dump();
    EXPECT_EQ(screen_row_trimmed(banner_row + 1), ":");
}

TEST(Terminal, CtrlBShowsTheRegistersAndCapturesThePc) {
    SessionDir dir;
    // M 07E: a program counter of 07E after a reset from the vector 0x07E.
    Keys keys = target().pause(answer_wait_ms).type("R").pause(100).type("P").pause(100);
    keys.type("123").enter().pause(200).key(ctrl_b_key).pause(answer_wait_ms);
    run_session(keys);
    const int registers = last_row_starting("[P]=");
    ASSERT_GT(registers, 0) << screen_dump();
    EXPECT_EQ(screen_row_trimmed(registers).substr(0, 7), "[P]=123") << screen_dump();
    EXPECT_EQ(current_link().capture_text, "123");
}

TEST(Terminal, LowerCaseKeysReachTheUnitInUpperCase) {
    SessionDir dir;
    run_session(target().pause(answer_wait_ms).type("c").pause(500));
    EXPECT_EQ(screen_row_trimmed(last_row_equal("CLEARED") - 1), ":C") << screen_dump();
}

TEST(Terminal, EscapeEndsTheConnectionOnlyWhileTheUnitHasJustAnnouncedItself) {
    struct Case {
        const char* name;
        Keys keys;
        bool ended;  // the main menu came back
    };
    const Case cases[] = {
        {"ESC before the unit is ready", target().escape(), true},
        {"ESC once the unit is ready", target().pause(answer_wait_ms).escape(), true},
        {"ESC after a key goes to the unit",
         target().pause(answer_wait_ms).type("H").pause(500).escape().pause(500), false},
        {"Ctrl-B makes the unit ready again",
         target()
             .pause(answer_wait_ms)
             .type("H")
             .pause(500)
             .key(ctrl_b_key)
             .pause(answer_wait_ms)
             .escape(),
         true},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        run_session(c.keys);
        EXPECT_EQ(menu_waits(), c.ended) << c.name << "\n" << screen_dump();
    }
}

TEST(Terminal, WIsNeverSentToTheUnit) {
    SessionDir dir;
    // At the prompt W opens the monitor (here: no listing); anywhere else it
    // stays with the link. The unit would answer a W with "?".
    run_session(target().pause(answer_wait_ms).type("w").pause(500).type("C").type("W").pause(500));
    EXPECT_FALSE(screen_shows("?")) << screen_dump();
    EXPECT_TRUE(screen_shows(" NO ASM FILE")) << screen_dump();
    EXPECT_GT(last_row_equal("CLEARED"), 0) << screen_dump();
}

// Ctrl-] in the ASM monitor ends the connection as it does in the terminal.
TEST(Terminal, CtrlRightBracketInTheMonitorEndsTheConnection) {
    SessionDir dir;
    Keys keys = load_and_assemble(dir, "        ORG  $80\r\nSTART   BRA  START\r\n        END\r\n");
    run_session(keys.type("T").pause(answer_wait_ms).type("W").pause(200).key(0x1D).pause(500));
    EXPECT_TRUE(screen_shows("ASM>:") || last_row_equal(">:") > 0) << screen_dump();
    EXPECT_TRUE(menu_waits()) << screen_dump();
}

TEST(Terminal, DownloadSendsTheObjectAndTheUnitCountsIt) {
    SessionDir dir;
    Keys keys = load_and_assemble(dir, looping_program);
    keys.type("T").pause(answer_wait_ms).type("L").pause(2000);
    run_session(keys);
    const int downloaded = last_row_equal(" TEST.OBJ DOWNLOADED");
    ASSERT_GT(downloaded, 0) << screen_dump();
    // The unit's reply starts on a new line of its own.
    EXPECT_EQ(screen_row_trimmed(downloaded + 2), "0007 BYTES LOADED") << screen_dump();
    EXPECT_EQ(screen_row_trimmed(downloaded + 3), ":");
    EXPECT_EQ(error_beep_count(), 0);
}

TEST(Terminal, NothingToDownloadSendsTheEmptyStream) {
    SessionDir dir;
    run_session(target().pause(answer_wait_ms).type("L").pause(1000));
    const int message = last_row_equal(" NOTHING TO DOWNLOAD");
    ASSERT_GT(message, 0) << screen_dump();
    EXPECT_EQ(screen_row_trimmed(message + 2), "0000 BYTES LOADED") << screen_dump();
    EXPECT_EQ(error_beep_count(), 1);
}

// The memory 080-081 set through the M dialog, uploaded into an empty source.
Keys set_memory_then_upload() {
    Keys keys = target().pause(answer_wait_ms).type("M").pause(100).type("080").enter();
    keys.pause(100).type("A6").enter().pause(100).type("01").enter().pause(100).escape();
    return keys.pause(200).type("U").pause(2000);
}

TEST(Terminal, UploadFillsAnEmptySourceByteForByte) {
    SessionDir dir;
    run_session(set_memory_then_upload());
    EXPECT_EQ(source_text(), "S1050080A601D3\r\nS9030000FC\r\n") << screen_dump();
    EXPECT_GT(last_row_equal(" FILE UPLOADED"), 0) << screen_dump();
    EXPECT_EQ(error_beep_count(), 0);
}

TEST(Terminal, UploadIntoASourceThatHoldsTextIsRefused) {
    SessionDir dir;
    dir.write_file("OLD.SRC", "KEEP\r\n");
    run_session(Keys{}.type("LOLD").enter().then(set_memory_then_upload()));
    EXPECT_EQ(source_text(), "KEEP\r\n");
    const int refused = last_row_equal(" NOT A NEW SRC FILE");
    ASSERT_GT(refused, 0) << screen_dump();
    // The connection ended: the menu follows.
    EXPECT_EQ(screen_row_trimmed(refused + 1), title_line) << screen_dump();
    EXPECT_EQ(error_beep_count(), 1);
}

}  // namespace

namespace {

// A program of `lines` FCB lines of 16 bytes each from 0x080: a long download.
std::string data_program(int lines) {
    std::string text = "        ORG  $80\r\n";
    for (int k = 0; k < lines; ++k) {
        text += "        FCB  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\r\n";
    }
    return text + "        END\r\n";
}

TEST(Terminal, SpaceDuringADownloadStopsItAndResetsTheUnit) {
    SessionDir dir;
    // 960 bytes take a second at 9600 baud; the space comes after 0.2 s.
    Keys keys = load_and_assemble(dir, data_program(60));
    keys.type("T").pause(answer_wait_ms).type("L").pause(200).type(" ").pause(3000);
    run_session(keys);
    EXPECT_FALSE(screen_shows("DOWNLOADED")) << screen_dump();
    const int banner_row = last_row_equal(banner);
    ASSERT_GT(banner_row, 0) << screen_dump();
    EXPECT_EQ(screen_row_trimmed(banner_row + 1), ":");
}

// The unit's memory filled by a download, then uploaded into a new source.
Keys download_then_upload(const SessionDir& dir) {
    Keys keys = load_and_assemble(dir, data_program(60));
    keys.type("T").pause(answer_wait_ms).type("L").pause(2500);
    // After a key to the unit, ESC ends the connection once the unit is ready again.
    keys.key(ctrl_b_key).pause(answer_wait_ms).escape();
    return keys.type("CNEW").enter().type("T").pause(answer_wait_ms).type("U");
}

TEST(Terminal, CtrlBDuringAnUploadEndsItAndKeepsWhatArrived) {
    SessionDir dir;
    run_session(download_then_upload(dir).pause(5000));
    const std::string whole = source_text();
    ASSERT_GT(whole.size(), 2000u) << screen_dump();
    EXPECT_EQ(whole.substr(0, 40), "S11300800102030405060708090A0B0C0D0E0F10");

    run_session(download_then_upload(dir).pause(500).key(ctrl_b_key).pause(answer_wait_ms));
    const std::string part = source_text();
    EXPECT_GT(part.size(), 0u);
    EXPECT_LT(part.size(), whole.size());
    EXPECT_EQ(whole.substr(0, part.size()), part);
    EXPECT_FALSE(screen_shows(" FILE UPLOADED")) << screen_dump();
    EXPECT_GT(last_row_starting("[P]="), 0) << screen_dump();
}

TEST(Terminal, APortThatCannotOpenEndsTheConnectionAtOnce) {
    struct Case {
        const char* device;
        const char* message;
    };
    const Case cases[] = {
        {"/nonexistent/ttyQ9", " UNAVAILABLE COM1 UNIT"},
        {"REGULAR", " SERIAL LINK ERROR"},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        dir.write_file("REGULAR", "not a terminal");
        const std::string device = c.device[0] == '/' ? c.device : dir.host_path(c.device);
        setenv("QUILLMOR_COM1", device.c_str(), 1);
        run_session(target());
        unsetenv("QUILLMOR_COM1");
        const int message = last_row_equal(c.message);
        EXPECT_GT(message, 0) << c.message << "\n" << screen_dump();
        EXPECT_EQ(screen_row_trimmed(message + 1), title_line) << c.message;
        EXPECT_EQ(error_beep_count(), 1) << c.message;
    }
}

TEST(Terminal, OtherPortsOpenByTheirOwnName) {
    SessionDir dir;
    dir.write_file("QUILLMOR.CFG", "LPT1,COM3:1200,A:\\,A:\\\r\n");
    run_session(target().pause(answer_wait_ms + 500).type(" ").pause(3000));
    EXPECT_GT(last_row_equal(banner), 0) << screen_dump();
}

constexpr uint8_t leave_key_code = 0x1D;  // Ctrl-]

// Ctrl-] ends the connection at once, however many keys wait before it to
// go to the unit at 300 baud (each a thirtieth of a second on the line),
// and during a long break: what was not sent is dropped.
TEST(Terminal, CtrlCloseBracketLeavesAtOnceWhateverWaitsToGoOut) {
    struct Case {
        const char* name;
        const char* before;  // typed just before Ctrl-]
    };
    const Case cases[] = {
        {"300 keys typed ahead", nullptr},
        {"the long break of a space", " "},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        dir.write_file("QUILLMOR.CFG", "LPT1,COM1:300,A:\\,A:\\\r\n");
        constexpr uint32_t typed_at = answer_wait_ms + 3000;
        Keys keys = target().pause(typed_at);
        if (c.before == nullptr) {
            keys.type(std::string(300, 'Z'));
        } else {
            keys.type(c.before);
        }
        keys.key(leave_key_code);
        run_session(keys);
        EXPECT_TRUE(menu_waits()) << c.name << "\n" << screen_dump();
        EXPECT_FALSE(serial_is_open()) << c.name;
        EXPECT_LT(clock_milliseconds(), typed_at + 100) << c.name;
    }
}

// A download cut short as the connection ends (a space and Ctrl-] typed
// together: Ctrl-] leaves at once) still owes the half-loaded unit its long
// break: the next connection sends it after the opening break, and the
// unit resets.
TEST(Terminal, AnInterruptedDownloadResetsTheUnitInTheNextConnection) {
    SessionDir dir;
    Keys keys = load_and_assemble(dir, data_program(60));
    keys.type("T").pause(answer_wait_ms).type("L").pause(200).type(" ").key(leave_key_code);
    keys.pause(500).type("T").pause(answer_wait_ms + 2000);
    run_session(keys);
    const int registers = last_row_starting("[P]=");
    ASSERT_GT(registers, 0) << screen_dump();
    EXPECT_GT(last_row_equal(banner), registers) << screen_dump();
    EXPECT_FALSE(current_link().download_interrupted);
}

}  // namespace
