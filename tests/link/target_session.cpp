#include "target_session.h"

#include "app/main_menu.h"
#include "platform/screen.h"

const char looping_program[] =
    "        ORG  $80\r\n"
    "START   LDA  #1\r\n"
    "LOOP    INCA\r\n"
    "        BRA  LOOP\r\n"
    "        ORG  $7FE\r\n"
    "        FDB  START\r\n"
    "        END\r\n";

Keys load_and_assemble(const SessionDir& dir, const std::string& text) {
    dir.write_file("TEST.SRC", text);
    return Keys{}.type("LTEST").enter().type("A");
}

int last_row_starting(const std::string& prefix) {
    for (int r = screen_rows; r >= 1; --r) {
        if (screen_row_trimmed(r).compare(0, prefix.size(), prefix) == 0) return r;
    }
    return 0;
}

bool menu_waits() {
    int last = screen_rows;
    while (last > 1 && screen_row_trimmed(last).empty()) --last;
    constexpr int menu_rows = 5;  // the title and four rows of entries
    return last > menu_rows && screen_row_trimmed(last) == ">:" &&
           screen_row_trimmed(last - menu_rows) == title_line;
}

bool screen_shows(const std::string& text) {
    for (int r = 1; r <= screen_rows; ++r) {
        if (screen_row_text(r).find(text) != std::string::npos) return true;
    }
    return false;
}
