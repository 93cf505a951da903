// The source never grows past 80000 bytes: edits that would are refused with
// a beep and a message on the header row, and the text stays as it was.
#include <gtest/gtest.h>

#include "editor/editor_state.h"
#include "editor_session.h"
#include "platform/screen.h"

namespace {

const char full_message[] = "TEXT FULL (MAX 80000 BYTES)";

// 1000 lines of 78 characters: exactly 80000 bytes.
std::string full_text() {
    std::string text;
    for (int k = 0; k < 1000; ++k) text += std::string(78, 'A') + "\r\n";
    return text;
}

struct RefusalCase {
    const char* name;
    void (*press)(Keys&);
};

TEST(Capacity, GrowingEditsOnAFullTextAreRefused) {
    const RefusalCase cases[] = {
        {"typing", [](Keys& k) { k.type("X"); }},
        {"tab", [](Keys& k) { k.key(9); }},
        {"enter", [](Keys& k) { k.enter(); }},
        {"ins", [](Keys& k) { k.extended(scan_insert); }},
        {"copy", [](Keys& k) { k.key(ctrl_s).key(ctrl_e).key(ctrl_b).type("C"); }},
        {"import", [](Keys& k) { k.key(ctrl_p).type("PART").enter(); }},
        {"replace",
         [](Keys& k) {
             k.key(ctrl_l).type("R").type("AAAA").enter().type("AAAAB").enter().enter();
         }},
    };
    const std::string text = full_text();
    for (const RefusalCase& c : cases) {
        SessionDir dir;
        dir.write_file("PART.SRC", "ONE\r\n");
        Keys keys = edit_text(dir, text);
        c.press(keys);
        run_session(keys);
        EXPECT_EQ(source_buffer.length, 80000u) << c.name;
        EXPECT_EQ(source_text(), text) << c.name;
        EXPECT_EQ(error_beep_count(), 1) << c.name;
        EXPECT_EQ(screen_row_trimmed(1).substr(16), full_message) << c.name << "\n"
                                                                  << screen_dump();

        keys.enter();  // the message waits for Enter; the header comes back
        run_session(keys);
        EXPECT_EQ(screen_row_trimmed(1).substr(0, 10), "\"TEST.SRC\"") << c.name;
        EXPECT_EQ(screen_row_trimmed(3), std::string(78, 'A')) << c.name;
    }
}

TEST(Capacity, EditsThatKeepTheLengthStillWork) {
    SessionDir dir;
    Keys keys = edit_text(dir, full_text());
    keys.extended(scan_delete).type("X").type("Y");
    run_session(keys);
    EXPECT_EQ(error_beep_count(), 1);  // the Y
    keys.enter().extended(scan_down);
    run_session(keys);
    EXPECT_EQ(source_text().substr(0, 80), "X" + std::string(77, 'A') + "\r\n");
    EXPECT_EQ(source_buffer.length, 80000u);
}

TEST(Capacity, MoveNeedsNoRoom) {
    SessionDir dir;
    std::string text = full_text();
    text.replace(0, 3, "TOP");
    text.replace(text.size() - 80, 4, "LAST");
    Keys keys = edit_text(dir, text);
    keys.extended(scan_page_down).key(ctrl_s).key(ctrl_e);  // line 23
    repeat(keys, scan_page_up, 2);
    keys.key(ctrl_b).type("M");
    run_session(keys);
    EXPECT_EQ(error_beep_count(), 0);
    EXPECT_EQ(source_buffer.length, 80000u);
    EXPECT_EQ(source_text().substr(80, 3), "TOP");
}

TEST(Capacity, OneByteShortTakesOneCharacter) {
    SessionDir dir;
    std::string text = full_text();
    text.erase(0, 1);
    Keys keys = edit_text(dir, text);
    keys.type("X");
    run_session(keys);
    EXPECT_EQ(error_beep_count(), 0);
    keys.type("Y").enter().extended(scan_down);
    run_session(keys);
    EXPECT_EQ(error_beep_count(), 1);
    EXPECT_EQ(source_buffer.length, 80000u);
    EXPECT_EQ(source_text().substr(0, 3), "XAA");
}

}  // namespace
