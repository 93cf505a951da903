// build/quillmor: the full-screen program on the host terminal.
//
//   quillmor [NAME /S | NAME /I]
//   quillmor --check | --help | --version
//
// Words that start with "--" are options, read before the terminal is
// touched; all others make the command tail, as on the machine the program
// comes from. Exit status: 0 after QUIT, 2 on a usage error, without a
// usable terminal, or when the terminal's input ends; for --check, 0 when
// everything named can be used, 1 otherwise (app/system_check.h). A terminating signal
// (a hang-up among them) ends the program as that signal does, once the
// serial port and the terminal are given back and a changed text is kept in
// a recovery file (files/recovery_file.h); one line on standard error says
// why the run ended and where the text is.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_end.h"
#include "app/start_up.h"
#include "app/system_check.h"
#include "core/run_notes.h"
#include "core/shared_state.h"
#include "platform/command_interpreter.h"
#include "platform/sound.h"
#include "platform/termination.h"
#include "serial/serial_port.h"
#include "terminal/terminal.h"

namespace {

constexpr int exit_usage_or_no_terminal = 2;

constexpr char usage[] =
    "usage: quillmor [NAME /S | NAME /I]\n"
    "       quillmor --check | --help | --version\n"
    "The MC68705 development system: editor, assembler, translations and the\n"
    "link to the target unit, on this terminal (80 x 20 or larger).\n"
    "  NAME /S    a batch run: LOAD NAME, OBJECT from S1-S9 records, then EXEC\n"
    "  NAME /I    the same with OBJECT from Intel hex\n"
    "  --check    what the program will use (terminal, ports, printers,\n"
    "             directories), what was found and what to do; status 1\n"
    "             when something named cannot be used\n"
    "  --help     this text\n"
    "  --version  the name and version\n"
    "Drive X: is the directory in QUILLMOR_DRIVE_X (the current one if unset);\n"
    "QUILLMOR_COMn and QUILLMOR_LPTn choose the serial ports and printers.\n";

// The orderly end after a terminating signal or the loss of the terminal,
// outside the signal handler: the serial device first (a unit's line gets
// its settings back), then the terminal, then the text, and the signal last.
int end_the_run(const RunEnded& ended) {
    serial_close();
    terminal_end();
    const std::string line = end_of_run_line(ended, keep_text_at_end());
    std::fputs(line.c_str(), stderr);
    std::fputs(run_notes_text(run_notes()).c_str(), stderr);
    std::fflush(stderr);
    if (ended.signal_number != 0) termination_end(ended.signal_number);
    return exit_usage_or_no_terminal;
}

// After a DOS shell: the terminal in raw full-screen mode again, every cell
// drawn anew over what the shell left.
void take_back_terminal() {
    terminal_start();
    terminal_redraw_all();
}

}  // namespace

int main(int argc, char** argv) {
    std::string command_tail;
    for (int k = 1; k < argc; ++k) {
        const std::string_view word = argv[k];
        if (word.substr(0, 2) == "--") {
            if (word == "--help") {
                std::fputs(usage, stdout);
                return 0;
            }
            if (word == "--check") {
                const std::vector<CheckLine> lines = system_check();
                std::fputs(check_text(lines).c_str(), stdout);
                return check_status(lines);
            }
            if (word == "--version") {
                std::printf("quillmor %s\n", product_version);
                return 0;
            }
            std::fprintf(stderr, "quillmor: unknown option %s\n%s", argv[k], usage);
            return exit_usage_or_no_terminal;
        }
        if (!command_tail.empty()) command_tail += ' ';
        command_tail += word;
    }
    termination_watch();
    termination_watch_faults("quillmor");
    if (!terminal_start()) {
        std::fprintf(stderr, "quillmor: %s\n", terminal_refusal().c_str());
        return exit_usage_or_no_terminal;
    }
    command_interpreter_attach_terminal(
        TerminalHandover{terminal_active, terminal_stop_at_cursor, take_back_terminal});
    sound_ring_bell(true);
    try {
        start_up(command_tail);
    } catch (const RunEnded& ended) {
        return end_the_run(ended);
    }
    terminal_end();
    std::fputs(run_notes_text(run_notes()).c_str(), stderr);
    return 0;
}
