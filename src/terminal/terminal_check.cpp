#include "terminal/terminal_check.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/screen.h"
#include "terminal/terminal.h"
#include "terminal/terminal_description.h"

namespace {

constexpr int fewest_columns = screen_columns;
constexpr int fewest_rows = terminal_fewest_rows;

// The terminal's size from the first of standard output, standard input
// and /dev/tty that is a terminal; false when none is.
bool terminal_size(int& columns, int& rows) {
    winsize size{};
    for (const int fd : {STDOUT_FILENO, STDIN_FILENO}) {
        if (isatty(fd) && ioctl(fd, TIOCGWINSZ, &size) == 0) {
            columns = size.ws_col;
            rows = size.ws_row;
            return true;
        }
    }
    const int tty = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return false;
    const bool got = ioctl(tty, TIOCGWINSZ, &size) == 0;
    close(tty);
    columns = size.ws_col;
    rows = size.ws_row;
    return got;
}

bool utf8_locale() {
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    const bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    std::setlocale(LC_ALL, "C");
    return utf8;
}

}  // namespace

TerminalCheck terminal_check() {
    const char* name = std::getenv("TERM");
    const std::string term = name != nullptr ? name : "";
    TerminalCheck check{false, term.empty() ? "TERM is not set" : "TERM=" + term, ""};
    int columns = 0;
    int rows = 0;
    const bool sized = terminal_size(columns, rows);
    const TerminalDescription description = terminal_description_check();
    if (!sized) {
        check.found += ", no terminal (standard input and output are not terminals)";
    } else {
        check.found += ", " + std::to_string(columns) + " x " + std::to_string(rows);
    }
    check.found += utf8_locale() ? ", UTF-8"
                                 : ", not UTF-8 (box glyphs drawn with the "
                                   "terminal's line-drawing set)";
    if (term.empty() || description == TerminalDescription::missing) {
        check.advice = term.empty() ? "set TERM to the terminal's type, such as xterm-256color"
                                    : "no terminal description for TERM=" + term +
                                          ": set TERM to one that infocmp knows";
    } else if (description == TerminalDescription::cannot_place_cursor) {
        check.advice = "the terminal of TERM=" + term + " cannot place the cursor: use another";
    } else if (!sized) {
        check.advice = "run quillmor on a terminal";
    } else if (columns < fewest_columns || rows < fewest_rows) {
        check.advice = "enlarge the terminal to at least " + std::to_string(fewest_columns) +
                       " x " + std::to_string(fewest_rows);
    }
    check.usable = check.advice.empty();
    return check;
}
