// VISU ASM, and the cycle LOAD, EDIT, ASSEMBLE, EDIT at the failing line.
#include <gtest/gtest.h>

#include "core/products.h"
#include "core/shared_state.h"
#include "editor/editor_state.h"
#include "editor_session.h"
#include "platform/screen.h"

namespace {

const char program[] = "START   LDA  #1\r\nLOOP    BRA  LOOP\r\n        END\r\n";
const char listing_row_2[] = "0000 A601   START   LDA   #1";
const char listing_row_3[] = "0002 20FE   LOOP    BRA   LOOP";

// Keys that load TEST and assemble it.
Keys load_and_assemble(const SessionDir& dir, const std::string& text) {
    dir.write_file("TEST.SRC", text);
    return Keys{}.type("LTEST").enter().type("A");
}

TEST(ViewListing, BeforeAnyAssembly) {
    SessionDir dir;
    run_session(Keys{}.type("V"));
    EXPECT_EQ(screen_row_trimmed(1), "\".ASM\"               [CTRL] [L]LABELS");
    EXPECT_EQ(screen_attribute_at(1, 2), attribute_bright);
    for (int r = 2; r <= 25; ++r) EXPECT_EQ(screen_row_trimmed(r), "") << r;
    EXPECT_EQ(screen.cursor_row, 2);
    EXPECT_EQ(screen.cursor_start_line, 0);

    run_session(edit_text(dir, program).escape().type("V"));
    EXPECT_EQ(screen_row_trimmed(1), "\"TEST.ASM\"       [CTRL] [L]LABELS");
    EXPECT_EQ(screen_row_trimmed(2), "");
}

TEST(ViewListing, ShowsTheListingAndGivesTheStoresBack) {
    SessionDir dir;
    Keys keys = load_and_assemble(dir, program);
    run_session(keys);
    const uint32_t listing_length = listing_buffer.length;
    ASSERT_GT(listing_length, 0u);
    keys.type("V");
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1), "\"TEST.ASM\"       [CTRL] [L]LABELS") << screen_dump();
    EXPECT_EQ(screen_row_trimmed(2), listing_row_2);
    EXPECT_EQ(screen_row_trimmed(3), listing_row_3);

    keys.escape();
    run_session(keys);
    EXPECT_FALSE(editor.view.view_only);
    EXPECT_EQ(source_text(), program);
    EXPECT_EQ(listing_buffer.length, listing_length);
    EXPECT_EQ(screen_row_trimmed(1), "QUILLMOR  -  MC68705 DEVELOPMENT SYSTEM  XV1.3");
    EXPECT_EQ(screen.cursor_start_line, shared.cursor_start_line);
}

TEST(ViewListing, ViewOnlyRefusesChangesAndKeepsMovement) {
    SessionDir dir;
    Keys keys = load_and_assemble(dir, program).type("V");
    keys.type("XYZ").enter().key(8).key(9).key(127).extended(scan_insert).extended(scan_delete);
    keys.key(ctrl_s).key(ctrl_e).key(ctrl_b).key(ctrl_p);
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(2), listing_row_2) << screen_dump();
    EXPECT_EQ(screen_row_trimmed(3), listing_row_3);
    EXPECT_EQ(screen_row_trimmed(1), "\"TEST.ASM\"       [CTRL] [L]LABELS");
    EXPECT_FALSE(editor.block_marked);
    keys.extended(scan_down).extended(scan_end).extended(scan_right);
    run_session(keys);
    EXPECT_EQ(screen.cursor_row, 3);
    EXPECT_EQ(screen.cursor_column, 32);
    keys.extended(scan_page_down);
    run_session(keys);
    EXPECT_EQ(screen.cursor_row, 5);
    keys.escape().type("V");  // the listing is unchanged
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(2), listing_row_2);
    EXPECT_EQ(screen_row_trimmed(3), listing_row_3);
    EXPECT_EQ(source_text(), program);
}

TEST(ViewListing, LabelSearchSkipsTheListingPrefix) {
    SessionDir dir;
    Keys keys = load_and_assemble(dir, program).type("V").key(ctrl_l);
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1), "\"TEST.ASM\"      LABEL: [F]FIND IN LAB.FIELD");
    keys.type("A").type("R");  // not offered in view-only mode
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1), "\"TEST.ASM\"       [CTRL] [L]LABELS");
    keys.key(ctrl_l).type("F").type("LOOP").enter();
    run_session(keys);
    EXPECT_EQ(screen.cursor_row, 3);
    EXPECT_EQ(cursor_line_number(), 2);
    keys.enter();
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(1).substr(16), "SEARCH FAILED");
}

TEST(ViewListing, AfterAFailedAssemblyOpensAtTheTopAndClearsTheErrorMark) {
    SessionDir dir;
    std::string text;
    for (int k = 0; k < 20; ++k) text += " NOP\r\n";
    text += " XYZ\r\n END\r\n";
    Keys keys = load_and_assemble(dir, text).type("V");
    run_session(keys);
    EXPECT_EQ(screen.cursor_row, 2);
    EXPECT_EQ(screen_row_trimmed(2), "");  // a failed assembly leaves no listing
    keys.escape().type("E");
    run_session(keys);
    EXPECT_EQ(screen.cursor_row, 2);
    EXPECT_EQ(cursor_line_number(), 1);
}

TEST(EditCycle, FixTheFailingLineAssembleViewAndSave) {
    SessionDir dir;
    const std::string broken = "START   LDA  #1\r\nLOOP    BRX  LOOP\r\n        END\r\n";
    Keys keys = load_and_assemble(dir, broken).type("E");
    run_session(keys);
    ASSERT_EQ(screen.cursor_row, 3) << screen_dump();
    repeat(keys, scan_right, 10).extended(scan_delete).type("A").escape();
    keys.type("A").type("V");
    run_session(keys);
    EXPECT_EQ(screen_row_trimmed(3), listing_row_3) << screen_dump();
    keys.escape().type("S").enter();  // SAVE over the loaded file, confirmed
    run_session(keys);
    EXPECT_EQ(dir.read_file("TEST.SRC"), program);
}

TEST(EditCycle, LeavingAfterAChangeDiscardsTheProducts) {
    SessionDir dir;
    Keys unchanged = load_and_assemble(dir, program).type("E").extended(scan_down).escape();
    run_session(unchanged);
    EXPECT_GT(listing_buffer.length, 0u);
    EXPECT_GT(products.object_length, 0u);

    Keys changed = load_and_assemble(dir, program).type("E").type("X").key(8).escape();
    run_session(changed);
    EXPECT_EQ(listing_buffer.length, 0u);
    EXPECT_EQ(products.listing_line_count, 0u);
    EXPECT_EQ(products.object_length, 0u);
    EXPECT_EQ(products.object_data_byte_count, 0u);
    EXPECT_EQ(source_text(), program);
}

}  // namespace
