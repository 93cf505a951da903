// ASSEMBLE: two passes over source_buffer into the listing (listing_buffer,
// listing_line_count) and the object stream (object_buffer, object_length,
// object_data_byte_count). The first error stops the run with one diagnostic
// and leaves both products empty, error_flag and error_line_position set.
#pragma once

// The whole run over the current source, named by current_file_name. Its
// lines go to the transcript and the sink of assembler_output.h.
void assemble_source();
// One source line in the current pass.
void assemble_line();
