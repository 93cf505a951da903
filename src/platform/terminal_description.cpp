#include "platform/terminal_description.h"

#include <ncurses.h>
#include <term.h>
#include <unistd.h>

bool terminal_description_places_cursor() {
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
    const char* address = tigetstr("cup");
    const bool places = address != nullptr && address != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    return places;
}
