// ASSEMBLE: two passes over a source text into a listing and the object
// stream of a Products record. The first error stops the run with one
// diagnostic and leaves both products empty; the result's error mark then
// holds error_flag and error_line_position.
#pragma once

#include <cstdint>
#include <string_view>

#include "assembler/assembler_output.h"
#include "assembler/assembler_state.h"
#include "core/products.h"
#include "core/text_store.h"

// What a run hands back beside the listing and object stream it filled.
struct AssemblyResult {
    ErrorMark error_mark;            // error_flag: the run stopped at an error
    uint8_t error_code = 0;          // the code its diagnostic showed
    AssemblerTranscript transcript;  // the lines the run printed
    SymbolTable symbol_table;        // the symbols of the source, as pass 2 left them
};

// The whole run over `source`, named `file_name` in its PASS lines. The
// listing goes to `listing`, its line count and the object stream to `made`
// (both emptied first; the error mark of `made` is cleared, and the caller
// keeps the returned one where the editor finds it). The printed lines go
// to `sink` (nullptr: kept in the transcript only). The source's text is
// only read; a guard CR LF is written in the two spare bytes past it.
AssemblyResult assemble_source(const TextStore& source, std::string_view file_name,
                               TextStore& listing, Products& made, const AssemblerSink* sink);
// One source line in the current pass of the run.
void assemble_line();
