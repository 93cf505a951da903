#include "assembler/assemble_command.h"

#include "assembler/assembler.h"
#include "assembler/assembler_output.h"
#include "core/status.h"
#include "platform/screen.h"

namespace {

void show_on_screen(std::string_view text, bool at_column_one) {
    if (at_column_one) console_column(1);
    console_print(text);
    console_end_row();
}

constexpr AssemblerSink screen_sink{show_on_screen, error_beep};

}  // namespace

void assemble_command() {
    screen_show_cursor(false);
    assembler_use_sink(&screen_sink);
    assemble_source();
    assembler_use_sink(nullptr);
}
