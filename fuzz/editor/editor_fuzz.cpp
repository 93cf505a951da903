// Random key streams into the editor over small texts. After every key the
// store keeps its invariants (length = end1 + end2 with the 65534 split,
// never more than 80000 bytes), the editor state stays in range, and the
// window rows show exactly the lines of the store from the state's top line
// (the cursor row its edit buffer while that is modified).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/products.h"
#include "core/run_records.h"
#include "core/shared_state.h"
#include "core/text_store.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/sound.h"

namespace {

std::string work_directory;

// Keys a byte stands for: most bytes are themselves; the top bytes are the
// extended keys, so that every editor key turns up often.
constexpr uint8_t extended_scans[] = {
    scan_left,      scan_right,   scan_home,   scan_end,    scan_down, scan_up,
    scan_page_down, scan_page_up, scan_insert, scan_delete, 16,        19};
constexpr uint8_t first_extended_byte = 256 - sizeof extended_scans;

Key key_of(uint8_t byte) {
    if (byte >= first_extended_byte)
        return extended_key(extended_scans[byte - first_extended_byte]);
    // No path separators in typed names: block saves stay in the work directory.
    if (byte == '\\' || byte == '/' || byte == ':') return char_key('A');
    return char_key(byte);
}

std::string odd_text() {
    static const char text[] =
        "A\0B\tC\x1a"
        "D\xc8"
        "E\r\nLOOP    LDA #1\nTWO\r\n\r\n  BLANK\r\n* NOTE\r\nAB\rCD\r\nLAST";
    return std::string(text, sizeof text - 1);
}

std::string lines_text(int count, int width) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        std::string line = "L" + std::to_string(k) + " NOP";
        line.resize(static_cast<size_t>(width), k % 3 == 0 ? 'X' : ' ');
        text += line + "\r\n";
    }
    return text;
}

// The texts a run starts from, chosen by the first byte.
std::string start_text(uint8_t choice) {
    switch (choice % 6) {
        case 0:
            return odd_text();
        case 1:
            return lines_text(40, 12);
        case 2:
            return std::string();
        case 3: {  // lines across the end of storage block 1
            std::string text = lines_text(6553, 8);
            return text.substr(0, 65520) + "\r\n" + lines_text(30, 10);
        }
        case 4:
            return lines_text(999, 78) + std::string(78, 'Z') + "\r";  // one byte short of full
        default:
            return lines_text(3, 100) + "LAST";
    }
}

void load_text(const std::string& text) {
    set_text_length(source_buffer, static_cast<uint32_t>(text.size()));
    std::memcpy(source_buffer.block1, text.data(), source_buffer.end1);
    if (source_buffer.end2 > 0) {
        std::memcpy(source_buffer.block2, text.data() + block1_size, source_buffer.end2);
    }
}

[[noreturn]] void fail(const char* what, int row) {
    std::fprintf(stderr, "editor invariant broken: %s (row %d)\n", what, row);
    for (int r = 1; r <= screen_rows; ++r)
        std::fprintf(stderr, "%2d|%s\n", r, screen_row_trimmed(r).c_str());
    abort();
}

bool is_line_end(TextPos pos) {
    if (is_at_end(pos)) return true;
    const uint8_t c = byte_at(source_buffer, pos);
    return c == '\r' || c == '\n';
}

// The row the window should show for the line at `line`.
std::string expected_row(TextPos line, bool cursor_row) {
    std::string row;
    if (cursor_row && editor.line_modified) {
        row.assign(reinterpret_cast<const char*>(editor.edit_line),
                   static_cast<size_t>(editor.edit_len < 80 ? editor.edit_len : 80));
        shift_pos(line, editor.edit_source_len);  // then the stored end of a long line
    } else if (!is_at_end(line) && block_relation(line) == BlockRelation::inside) {
        row.push_back('\xB3');
    }
    while (row.size() < 80 && !is_line_end(line)) {
        row.push_back(static_cast<char>(byte_at(source_buffer, line)));
        step_forward(line);
    }
    row.resize(80, ' ');
    return row;
}

void check_store() {
    const TextStore& s = source_buffer;
    if (s.length > source_capacity) fail("length above capacity", 0);
    if (s.length != static_cast<uint32_t>(s.end1) + s.end2) fail("length != end1 + end2", 0);
    if (s.end1 != (s.length < block1_size ? s.length : block1_size)) fail("end1 split", 0);
}

void check_editor() {
    if (editor.cursor_row < 2 || editor.cursor_row > 25) fail("cursor row", editor.cursor_row);
    if (editor.cursor_col < 1 || editor.cursor_col > 80) fail("cursor column", editor.cursor_col);
    if (editor.edit_len < 0 || editor.edit_len > 81) fail("edit_len", editor.edit_len);
    const uint32_t index = linear_index(editor.cursor_line);
    if (index > source_buffer.length) fail("cursor line past the end", 0);
    if (index > 0 && index < source_buffer.length &&
        byte_at(source_buffer, pos_from_index(index - 1)) != '\n') {
        fail("cursor line not a line start", 0);
    }
    if (editor.block_marked && block_is_defined()) {
        const uint32_t start = linear_index(editor.block_start);
        if (start > 0 && byte_at(source_buffer, pos_from_index(start - 1)) != '\n') {
            fail("block start not a line start", 0);
        }
    }
}

void check_window() {
    TextPos line = editor.cursor_line;
    if (editor.cursor_row > 2) {
        const uint32_t rows_above = static_cast<uint32_t>(editor.cursor_row - 2);
        const LinesBack moved = skip_lines_back(source_buffer, line, rows_above);
        const uint32_t left = rows_above - moved.lines;
        if (left != 0 && !(left == 1 && moved.start_reached))
            fail("fewer lines above than rows", 0);
    }
    if (linear_index(line) != linear_index(editor.top_line)) fail("top line of the state", 2);
    bool past_end = false;
    for (int r = 2; r <= 25; ++r) {
        const std::string expected =
            past_end ? std::string(80, ' ') : expected_row(line, r == editor.cursor_row);
        if (screen_row_text(r) != expected) fail("window row differs from the store", r);
        if (is_at_end(line)) {
            past_end = true;
        } else {
            skip_lines_forward(source_buffer, line, 1);
        }
    }
}

void run_key(Key key) {
    keyboard_use_script({key});
    try {
        run_key_loop();
    } catch (const KeyScriptEnded&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/quillmor-editor-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) abort();
    work_directory = pattern;
    if (chdir(pattern) != 0) abort();
    setenv("QUILLMOR_DRIVE_A", pattern, 1);
    std::FILE* part = std::fopen("PART.SRC", "wb");
    if (part == nullptr) abort();
    std::fputs("P1 NOP\r\nP2 NOP\r\n", part);
    std::fclose(part);
    atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(work_directory, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    screen_reset();
    clock_use_virtual(true);
    sound_ring_bell(false);
    sound_clear_record();
    reset_run_records();
    shared.current_file_name = "FUZZ.SRC";
    load_text(start_text(data[0]));
    keyboard_use_script({});
    try {
        start_editor();
    } catch (const KeyScriptEnded&) {
    }
    for (size_t k = 1; k < size; ++k) {
        run_key(key_of(data[k]));
        check_store();
        check_editor();
        check_window();
    }
    sound_clear_record();
    return 0;
}
