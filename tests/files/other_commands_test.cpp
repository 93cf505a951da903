#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/main_menu.h"
#include "core/shared_state.h"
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
        EXPECT_EQ(source_path, c.source) << c.keys;
        EXPECT_EQ(listing_path, c.listing) << c.keys;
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
