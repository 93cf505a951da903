#include "assembler/assemble_command.h"

#include "assembler/assembler.h"
#include "assembler/assembler_output.h"
#include "core/products.h"
#include "core/shared_state.h"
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

AssemblyResult assemble_on_screen(const TextStore& source, std::string_view file_name,
                                  TextStore& listing, Products& made) {
    screen_show_cursor(false);
    return assemble_source(source, file_name, listing, made, &screen_sink);
}

void assemble_command() {
    products.error_mark =
        assemble_on_screen(source_buffer, shared.current_file_name, listing_buffer, products)
            .error_mark;
}
