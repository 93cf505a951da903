#include "editor_session.h"

#include "core/text_store.h"
#include "editor/editor_state.h"
#include "platform/keyboard.h"

std::string numbered_lines(int count, const std::string& prefix) {
    std::string text;
    for (int k = 1; k <= count; ++k) text += prefix + std::to_string(k) + "\r\n";
    return text;
}

uint32_t line_start(const std::string& text, int line) {
    uint32_t index = 0;
    for (int k = 1; k < line; ++k) index = static_cast<uint32_t>(text.find('\n', index)) + 1;
    return index;
}

int cursor_line_number() {
    const uint32_t end = linear_index(editor.cursor_line);
    int line = 1;
    for (uint32_t k = 0; k < end; ++k) {
        if (byte_at(source_buffer, pos_from_index(k)) == '\n') ++line;
    }
    return line;
}

Keys load_and_edit(const std::string& name) {
    return Keys{}.type("L" + name).enter().type("E");
}

Keys edit_text(const SessionDir& dir, const std::string& text) {
    dir.write_file("TEST.SRC", text);
    return load_and_edit();
}

Keys& repeat(Keys& keys, uint8_t scan, int times) {
    for (int k = 0; k < times; ++k) keys.extended(scan);
    return keys;
}
