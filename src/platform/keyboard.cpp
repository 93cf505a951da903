#include "platform/keyboard.h"

#include "platform/terminal.h"

namespace {
bool scripted = false;
std::vector<Key> script;
size_t script_next = 0;
}  // namespace

void keyboard_use_script(const std::vector<Key>& keys) {
    scripted = true;
    script = keys;
    script_next = 0;
}

void keyboard_use_terminal() {
    scripted = false;
}
bool keyboard_is_scripted() {
    return scripted;
}
size_t keyboard_script_remaining() {
    return scripted ? script.size() - script_next : 0;
}

bool key_waiting() {
    if (scripted) return script_next < script.size();
    return terminal_key_waiting();
}

Key read_key() {
    if (scripted) {
        if (script_next >= script.size()) throw KeyScriptEnded{};
        return script[script_next++];
    }
    return terminal_read_key();
}

std::vector<Key> keys_from_text(const char* text) {
    std::vector<Key> keys;
    for (const char* p = text; *p != '\0'; ++p) keys.push_back(char_key(static_cast<uint8_t>(*p)));
    return keys;
}
