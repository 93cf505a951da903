#include "files/other_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/main_menu.h"
#include "core/products.h"
#include "core/shared_state.h"
#include "core/text_store.h"
#include "platform/screen.h"
#include "session.h"

namespace {

TEST(Path, NewPathsWithTheBackslashAdded) {
    struct Case {
        const char* keys;
        const char* source;
        const char* listing;
    };
    const Case cases[] = {
        {"S"
         "c:\\work\r",
         "C:\\WORK\\", "A:\\"},
        {"SD:\\\r", "D:\\", "A:\\"},
        {"AC:\\ASM\r", "A:\\", "C:\\ASM\\"},
        {"S\x1b", "A:\\", "A:\\"},  // empty answer keeps the path
        {"s", "A:\\", "A:\\"},      // lower case only prints the menu again
    };
    for (const Case& c : cases) {
        SessionDir dir;
        run_session(Keys{}.type("OP").type(c.keys));
        EXPECT_EQ(shared.source_path, c.source) << c.keys;
        EXPECT_EQ(shared.listing_path, c.listing) << c.keys;
    }
}

TEST(Path, MenuRowsAndEscapeReturns) {
    SessionDir dir;
    run_session(Keys{}.type("OPs").escape());
    EXPECT_EQ(screen_row_trimmed(8), "CHANGE PATH");
    EXPECT_EQ(screen_row_trimmed(9), "[S] SRC  A:\\");
    EXPECT_EQ(screen_row_trimmed(10), "[A] ASM  A:\\");
    EXPECT_EQ(screen_row_trimmed(11), "CHANGE PATH");  // "s" printed it again
    EXPECT_EQ(screen_row_trimmed(14), title_line);
}

TEST(Info, ReportRows) {
    struct Case {
        const char* text;
        const char* source_row;
    };
    const Case cases[] = {
        {nullptr, " SRC FILE : 0      BYTE(S) (MAX  80000) 0      LINE(S)"},
        {"A\r\nB\r\nC", " SRC FILE : 7      BYTE(S) (MAX  80000) 3      LINE(S)"},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        Keys keys;
        if (c.text != nullptr) {
            dir.write_file("T.SRC", c.text);
            keys.type("LT").enter();
        }
        keys.type("OI");
        run_session(keys);
        const int title = last_row_equal(title_line);
        EXPECT_EQ(screen_row_trimmed(title - 5), "SYSTEM INFO") << screen_dump();
        EXPECT_EQ(screen_row_trimmed(title - 4), " QUILLMOR-XV1.3");
        EXPECT_EQ(screen_row_trimmed(title - 3), c.source_row);
        EXPECT_EQ(screen_row_trimmed(title - 2),
                  " ASM FILE : 0      BYTE(S) (MAX 120000) 0      LINE(S)");
        EXPECT_EQ(screen_row_trimmed(title - 1), " OBJ FILE : 0      BYTE(S)");
    }
}

TEST(Path, TheMenuAgainCoversTheAnswer) {
    struct Case {
        const char* name;
        std::string keys;
    };
    const Case cases[] = {
        {"longer than the menu's title", "SC:\\WORK\\SUB\r"},
        {"the longest answer", "A" + std::string(64, 'P') + "\r"},
        {"an answer typed over an erased one",
         "SLONGLONGLONGLONG\x1b"
         "X\r"},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        run_session(Keys{}.type("OP").type(c.keys).escape());
        const int answer_row =
            last_row_equal(c.keys[0] == 'S' ? "NEW SRC PATH" : "NEW ASM PATH") + 1;
        ASSERT_GT(answer_row, 1) << c.name << "\n" << screen_dump();
        EXPECT_EQ(screen_row_trimmed(answer_row), "CHANGE PATH") << c.name << "\n" << screen_dump();
    }
}

TEST(Info, ColumnsHoldUpToTheCapacities) {
    struct Case {
        uint32_t source_lines;  // of two bytes each
        uint32_t listing_bytes, listing_lines;
        const char* source_row;
        const char* listing_row;
    };
    const Case cases[] = {
        {40000, 99999, 5000, " SRC FILE : 80000  BYTE(S) (MAX  80000) 40000  LINE(S)",
         " ASM FILE : 99999  BYTE(S) (MAX 120000) 5000   LINE(S)"},
        {1, 100000, 60000, " SRC FILE : 2      BYTE(S) (MAX  80000) 1      LINE(S)",
         " ASM FILE : 100000 BYTE(S) (MAX 120000) 60000  LINE(S)"},
        {1, 120000, 60000, " SRC FILE : 2      BYTE(S) (MAX  80000) 1      LINE(S)",
         " ASM FILE : 120000 BYTE(S) (MAX 120000) 60000  LINE(S)"},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        std::string text;
        for (uint32_t k = 0; k < c.source_lines; ++k) text += "\r\n";
        dir.write_file("T.SRC", text);
        run_session(Keys{}.type("LT").enter());
        set_text_length(listing_buffer, c.listing_bytes);
        products.listing_line_count = c.listing_lines;
        system_info();
        const int row = screen.cursor_row;
        EXPECT_EQ(screen_row_trimmed(row - 4), " QUILLMOR-XV1.3") << screen_dump();
        EXPECT_EQ(screen_row_trimmed(row - 3), c.source_row) << screen_dump();
        EXPECT_EQ(screen_row_trimmed(row - 2), c.listing_row) << screen_dump();
        EXPECT_EQ(screen_row_trimmed(row - 1), " OBJ FILE : 0      BYTE(S)");
        EXPECT_EQ(screen_row_trimmed(row), "");
    }
}

TEST(Dos, RunsTheCommandInterpreterAndClearsTheScreen) {
    SessionDir dir;
    const std::string marker = dir.host_path("ran");
    const std::string script = dir.host_path("shell.sh");
    dir.write_file("shell.sh", "#!/bin/sh\ntouch '" + marker + "'\n");
    chmod(script.c_str(), 0755);
    setenv("COMSPEC", script.c_str(), 1);
    run_session(Keys{}.type("OD"));
    unsetenv("COMSPEC");
    EXPECT_TRUE(dir.exists("ran"));
    EXPECT_EQ(screen_row_trimmed(1), title_line);  // the menu starts again at the top
    EXPECT_EQ(screen_attribute_at(1, 1), attribute_bright);

    setenv("COMSPEC", "/nonexistent/shell", 1);
    run_session(Keys{}.type("OD"));
    unsetenv("COMSPEC");
    EXPECT_EQ(screen_row_trimmed(1), title_line);
}

}  // namespace
