#include "platform/keyboard.h"

namespace {
bool scripted = false;
std::vector<Key> script;
size_t script_next = 0;
KeyReader terminal_reader = nullptr;
}  // namespace

void keyboard_attach_terminal(KeyReader reader) {
    terminal_reader = reader;
}

void keyboard_use_script(const std::vector<Key>& keys) {
    scripted = true;
    script = keys;
    script_next = 0;
}

void keyboard_use_terminal() {
    scripted = false;
}

size_t keyboard_script_remaining() {
    return scripted ? script.size() - script_next : 0;
}

Key read_key() {
    if (scripted) {
        if (script_next >= script.size()) throw KeyScriptEnded{};
        return script[script_next++];
    }
    return terminal_reader != nullptr ? terminal_reader() : char_key(key_escape);
}
