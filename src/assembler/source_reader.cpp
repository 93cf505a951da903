#include "assembler/source_reader.h"

bool place_line_end_guard() {
    const TextStore& source = run_source();
    if (source.length + 2 > storage_size(source)) return false;
    TextPos past = text_end(source);
    set_byte(source, past, byte_cr);
    step_forward(past);
    set_byte(source, past, byte_lf);
    return true;
}

bool skip_to_next_line(TextPos from) {
    set_read_cursor(from);
    return skip_lines_forward(run_source(), assembler.read_cursor, 1).end_reached;
}
