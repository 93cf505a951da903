// ASSEMBLE: two passes over source_buffer into the listing (listing_buffer,
// listing_line_count) and the object stream (object_buffer, object_length,
// object_data_byte_count). The first error stops the run with one diagnostic
// and leaves both products empty, error_flag and error_line_position set.
#pragma once

// The ASSEMBLE command of the main menu. It prints its own title line,
// "ASSEMBLE " name " PASS 1", at column 1 of the cursor's row (where the
// menu's prompt stood), then " PASS 2" and " TOTAL ERRORS 0", or a diagnostic.
void assemble_command();
// The whole run over the current source, named by current_file_name.
void assemble_source();
// One source line in the current pass.
void assemble_line();
