#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_menu.h"
#include "core/products.h"
#include "core/shared_state.h"
#include "core/text_store.h"
#include "platform/screen.h"
#include "session.h"

namespace {

std::vector<uint8_t> object_stream() {
    return std::vector<uint8_t>(products.object_buffer,
                                products.object_buffer + products.object_length);
}

// Loads the record text as R.SRC and runs OTHERS, OBJECT and the kind key.
void translate_file(SessionDir& dir, const std::string& text, char kind) {
    dir.write_file("R.SRC", text);
    run_session(Keys{}.type("LR").enter().type("OO").key(static_cast<uint8_t>(kind)));
}

struct TranslationCase {
    const char* name;
    char kind;
    std::string text;
    bool ok;
    std::vector<uint8_t> stream;  // when ok
    uint16_t data_bytes;
    uint32_t error_at;  // when not ok: linear index of the offending record
};

TEST(Translation, RecordsToObjectStream) {
    const TranslationCase cases[] = {
        {"S1 with a 0x00 data byte",
         'S',
         "S1060100860097DB\r\nS9030000FC\r\n",
         true,
         {0, 1, 0x01, 0x00, 0x86, 0, 0, 0x97, 0, 0xFF},
         3,
         0},
        {"each record its own address",
         'S',
         "S1040080AAD1\r\nS1040081BBBF\r\nS9030000FC\r\n",
         true,
         {0, 1, 0, 0x80, 0xAA, 0, 1, 0, 0x81, 0xBB, 0, 0xFF},
         2,
         0},
        {"lower-case digits",
         'S',
         "S10401ab9db2\r\nS9030000fc",
         true,
         {0, 1, 0x01, 0xAB, 0x9D, 0, 0xFF},
         1,
         0},
        {"no end record", 'S', "S104008081FA\r\n", true, {0, 1, 0, 0x80, 0x81}, 1, 0},
        {"text after the end is never read",
         'S',
         "S9030000FC\r\nGARBAGE\r\n",
         true,
         {0, 0xFF},
         0,
         0},
        {"count of 3 has no data",
         'S',
         "S10300807C\r\nS9030000FC\r\n",
         true,
         {0, 1, 0, 0x80, 0, 0xFF},
         0,
         0},
        {"last record without line end", 'S', "S104008081FA", true, {0, 1, 0, 0x80, 0x81}, 1, 0},
        {"S0 header", 'S', "S00600004844521B\r\nS9030000FC\r\n", false, {}, 0, 0},
        {"S2 record", 'S', "S1040080AAD1\r\nS2050000800000\r\n", false, {}, 0, 14},
        {"empty line between records", 'S', "S1040080AAD1\r\n\r\nS9030000FC\r\n", false, {}, 0, 14},
        {"leading blank", 'S', " S9030000FC\r\n", false, {}, 0, 0},
        {"record cut off by the end of the text", 'S', "S1070080AABB", false, {}, 0, 0},
        {"empty text", 'S', "", false, {}, 0, 0},
        {"intel data and end",
         'I',
         ":03010000860097DF\r\n:00000001FF\r\n",
         true,
         {0, 1, 0x01, 0x00, 0x86, 0, 0, 0x97, 0, 0xFF},
         3,
         0},
        {"intel end drops its address", 'I', ":00123401B9\r\n", true, {0, 0xFF}, 0, 0},
        {"intel segment record", 'I', ":01008000AAD5\r\n:020000021000EC\r\n", false, {}, 0, 15},
        {"intel without colon", 'I', "01008000AAD5\r\n", false, {}, 0, 0},
    };
    for (const TranslationCase& c : cases) {
        SessionDir dir;
        translate_file(dir, c.text, c.kind);
        const char* title = c.kind == 'S' ? "S1-S9 TRANSLATION" : "INTEL HEX TRANSLATION";
        EXPECT_EQ(screen_row_trimmed(last_row_equal(title_line) - 2), title) << c.name << "\n"
                                                                             << screen_dump();
        if (c.ok) {
            EXPECT_EQ(last_result_row(), " TRANSLATION OK") << c.name;
            EXPECT_EQ(object_stream(), c.stream) << c.name;
            EXPECT_EQ(products.object_data_byte_count, c.data_bytes) << c.name;
            EXPECT_FALSE(products.error_mark.error_flag) << c.name;
            EXPECT_EQ(error_beep_count(), 0) << c.name;
        } else {
            EXPECT_EQ(last_result_row(), " FORMAT ERROR") << c.name;
            EXPECT_EQ(products.object_length, 0u) << c.name;
            EXPECT_EQ(products.object_data_byte_count, 0u) << c.name;
            EXPECT_TRUE(products.error_mark.error_flag) << c.name;
            EXPECT_EQ(linear_index(products.error_mark.error_line_position), c.error_at) << c.name;
            EXPECT_EQ(error_beep_count(), 1) << c.name;
        }
        EXPECT_EQ(listing_buffer.length, 0u) << c.name;
    }
}

TEST(Translation, DamagedRecordsAreCountedAndTheStreamKept) {
    struct Case {
        const char* name;
        char kind;
        std::string text;
        std::vector<uint8_t> stream;
        uint16_t data_bytes;
        int damaged;  // records named in the warning
    };
    const std::vector<uint8_t> aa_at_80 = {0, 1, 0, 0x80, 0xAA, 0, 0xFF};
    const Case cases[] = {
        {"S1 checksum wrong", 'S', "S1040080AAD0\r\nS9030000FC\r\n", aa_at_80, 1, 1},
        // "AG" reads as 0xA0, and the checksum is right for that value.
        {"S1 data not a hex digit",
         'S',
         "S1040080AGDB\r\nS9030000FC\r\n",
         {0, 1, 0, 0x80, 0xA0, 0, 0xFF},
         1,
         1},
        // The missing checksum is looked for without moving past the line end.
        {"S1 without its checksum", 'S', "S1040080AA\r\nS9030000FC\r\n", aa_at_80, 1, 1},
        {"S9 checksum wrong", 'S', "S1040080AAD1\r\nS9030000FF\r\n", aa_at_80, 1, 1},
        {"S9 without count", 'S', "S1040080AAD1\r\nS9", aa_at_80, 1, 1},
        {"two of three",
         'S',
         "S1040080AAD2\r\nS1040081BBBF\r\nS9030000F0\r\n",
         {0, 1, 0, 0x80, 0xAA, 0, 1, 0, 0x81, 0xBB, 0, 0xFF},
         2,
         2},
        {"intel checksum wrong", 'I', ":01008000AA00\r\n:00000001FF", aa_at_80, 1, 1},
        // "Z0" reads as 0x00, and the checksum is right for that value.
        {"intel address not a hex digit",
         'I',
         ":0100Z000AA55\r\n:00000001FF",
         {0, 1, 0, 0, 0xAA, 0, 0xFF},
         1,
         1},
        {"intel end record checksum wrong", 'I', ":01008000AAD5\r\n:00000001FE", aa_at_80, 1, 1},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        translate_file(dir, c.text, c.kind);
        const std::string warning =
            " WARNING: " + std::to_string(c.damaged) + " BAD RECORD(S) (CHECKSUM OR DIGIT)";
        const int warning_row = last_row_equal(warning);
        ASSERT_GT(warning_row, 1) << c.name << "\n" << screen_dump();
        EXPECT_EQ(screen_row_trimmed(warning_row - 1), " TRANSLATION OK") << c.name;
        EXPECT_EQ(last_result_row(), warning) << c.name;
        EXPECT_EQ(object_stream(), c.stream) << c.name;
        EXPECT_EQ(products.object_data_byte_count, c.data_bytes) << c.name;
        EXPECT_FALSE(products.error_mark.error_flag) << c.name;
        EXPECT_EQ(error_beep_count(), 1) << c.name;
    }
}

TEST(Translation, EmptiesTheListing) {
    SessionDir dir;
    dir.write_file("T.SRC", " ORG $80\r\n NOP\r\n END\r\n");
    dir.write_file("R.SRC", "S9030000FC\r\n");
    run_session(Keys{}.type("LT").enter().type("A"));
    ASSERT_GT(listing_buffer.length, 0u);
    run_session(Keys{}.type("LT").enter().type("ALR").enter().type("OOS"));
    EXPECT_EQ(listing_buffer.length, 0u);
    EXPECT_EQ(products.listing_line_count, 0u);
}

TEST(Translation, StreamLargerThanTheObjectBufferIsRefused) {
    // 300 records of 16 data bytes 0x00: 36 stream bytes each, 10800 in all.
    std::string text;
    for (int k = 0; k < 300; ++k) {
        text += "S113" + std::string("0080") + std::string(32, '0') + "6C\r\n";
    }
    text += "S9030000FC\r\n";
    SessionDir dir;
    translate_file(dir, text, 'S');
    EXPECT_EQ(last_result_row(), " OBJECT BUFFER FULL") << screen_dump();
    EXPECT_EQ(products.object_length, 0u);
    EXPECT_TRUE(products.error_mark.error_flag);
    EXPECT_EQ(error_beep_count(), 1);
}

TEST(Translation, DamagedRecordsEndABatchRunBeforeExec) {
    const char* const cases[][2] = {
        {"DEMO /I", ":0100800081FF\r\n:00000001FF\r\n"},
        {"DEMO /S", "S10400809DDF\r\nS9030000FC\r\n"},
    };
    for (const auto& c : cases) {
        SessionDir dir;
        dir.write_file("DEMO.SRC", c[1]);
        run_session(Keys{}, c[0]);
        EXPECT_FALSE(shared.batch_mode) << c[0];
        EXPECT_EQ(last_result_row(), " WARNING: 1 BAD RECORD(S) (CHECKSUM OR DIGIT)")
            << c[0] << "\n"
            << screen_dump();
        EXPECT_EQ(last_row_equal("EXECUTION"), 0) << c[0];
        EXPECT_EQ(products.object_data_byte_count, 1u) << c[0];
    }
}

TEST(Translation, BatchRunTranslatesTheLoadedRecords) {
    struct Case {
        const char* tail;
        const char* text;
        bool batch_after;
    };
    const Case cases[] = {
        {"DEMO /I", ":0100800081FE\r\n:00000001FF\r\n", false},
        {"DEMO /S", "S10400809DDE\r\nS9030000FC\r\n", false},
        {"DEMO /S", ":0100800081FE\r\n", false},  // wrong kind: a format error ends the batch
    };
    for (const Case& c : cases) {
        SessionDir dir;
        dir.write_file("DEMO.SRC", c.text);
        // The batch ends in EXEC: the unit runs the object until Ctrl-B
        // stops it and ESC ends the connection.
        run_session(Keys{}.pause(20000).key(2).pause(2000).escape(), c.tail);
        EXPECT_EQ(shared.batch_mode, c.batch_after);
        if (c.text[0] == (c.tail[6] == 'I' ? ':' : 'S')) {
            EXPECT_GT(products.object_length, 0u) << c.tail;
            EXPECT_EQ(products.object_data_byte_count, 1u) << c.tail;
        } else {
            EXPECT_EQ(products.object_length, 0u) << c.tail;
            EXPECT_TRUE(products.error_mark.error_flag);
        }
    }
}

}  // namespace
