#include "assembler/source_reader.h"

bool place_line_end_guard() {
    uint32_t storage = block1_size + source_buffer.block2_capacity;
    if (source_buffer.length + 2 > storage) return false;
    *byte_ptr(source_buffer, pos_from_index(source_buffer.length)) = byte_cr;
    *byte_ptr(source_buffer, pos_from_index(source_buffer.length + 1)) = byte_lf;
    return true;
}

bool skip_to_next_line(TextPos from) {
    uint32_t count = 1;
    set_read_cursor(from);
    return skip_lines_forward(assembler.read_cursor, count, source_buffer);
}
