// build/quillmor: the full-screen program on the host terminal.
#include <cstdio>
#include <string>

#include "app/start_up.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
    std::string command_tail;
    for (int k = 1; k < argc; ++k) {
        if (k > 1) command_tail += ' ';
        command_tail += argv[k];
    }
    if (!terminal_start()) {
        std::fprintf(stderr, "quillmor: needs a terminal\n");
        return 1;
    }
    sound_ring_bell(true);
    // The screen model as the PC's starts: the normal cursor shape, shown.
    screen_reset();
    start_up(command_tail);
    terminal_stop();
    return 0;
}
