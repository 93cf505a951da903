// The EDIT command and the editor's key loop.
#pragma once

// Runs the editor once on the source text, opening at the assembler's error
// line when one is pending; leaving after a change discards the assembled
// listing and object.
void start_editor();
// Reads and dispatches keys until Esc, drawing the window from the state
// after each key.
void run_key_loop();
// One run of the editor's screen on the store the editor's state names, with
// the window it holds: the screen cleared with the header kept in view, the
// window drawn, the key loop until Esc, the screen cleared and given back
// with the normal cursor; the assembler's error flag is cleared on leaving.
void run_editor_screen();
