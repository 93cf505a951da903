// The EDIT command and the editor's key loop.
#pragma once

// Runs the editor once on the source text, opening at the assembler's error
// line when one is pending; leaving after a change discards the assembled
// listing and object.
void start_editor();
// Reads and dispatches keys until Esc.
void run_key_loop();
