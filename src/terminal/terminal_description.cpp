#include "terminal/terminal_description.h"

#include <ncurses.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

TerminalDescription terminal_description_check() {
    // status 1: a printing terminal; 0: no such description; -1: no
    // terminfo database at all.
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        return status == 1 ? TerminalDescription::cannot_place_cursor
                           : TerminalDescription::missing;
    }
    const char* address = tigetstr("cup");
    const bool places = address != nullptr && address != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    return places ? TerminalDescription::places_cursor : TerminalDescription::cannot_place_cursor;
}

namespace {

char* description_string(const char* name) {
    char* text = tigetstr(name);
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

}  // namespace

// newterm has queued the switch to the alternate screen in its own output:
// a refresh sends it, and the switch back follows at once. The strings are
// then emptied where the library keeps them (tigetstr gives its own copy),
// so that endwin and the return from the shell send nothing for them.
void terminal_description_keep_normal_screen() {
    char* enter = description_string("smcup");
    char* leave = description_string("rmcup");
    if (enter == nullptr || *enter == '\0') return;
    refresh();
    if (leave != nullptr) {
        putp(leave);
        std::fflush(stdout);
        leave[0] = '\0';
    }
    enter[0] = '\0';
}

void terminal_description_ask_for_size(int row_count, int column_count) {
    const char* name = std::getenv("TERM");
    if (name == nullptr || std::strncmp(name, "xterm", 5) != 0) return;
    char request[32];
    std::snprintf(request, sizeof request, "\x1b[8;%d;%dt", row_count, column_count);
    putp(request);
    std::fflush(stdout);
}

int terminal_description_backspace_byte() {
    const char* text = tigetstr("kbs");
    if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return -1;
    if (text[0] == '\0' || text[1] != '\0') return -1;
    return static_cast<unsigned char>(text[0]);
}
