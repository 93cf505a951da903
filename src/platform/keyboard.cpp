#include "platform/keyboard.h"

#include "platform/clock.h"

namespace {

constexpr uint64_t microseconds_per_millisecond = 1000;

struct KeyScript {
    bool active = false;
    std::vector<Key> keys;
    std::vector<uint32_t> pauses_ms;
    uint32_t final_pause_ms = 0;
    size_t next = 0;
    uint64_t last_read = 0;  // clock time the previous key was read (or the script began)
};
KeyScript script;
TerminalKeys terminal{nullptr, nullptr, -1};

uint64_t pause_before(size_t index) {
    const uint32_t pause = index < script.pauses_ms.size() ? script.pauses_ms[index] : 0;
    return uint64_t{pause} * microseconds_per_millisecond;
}

}  // namespace

void keyboard_attach_terminal(const TerminalKeys& keys) {
    terminal = keys;
}

void keyboard_use_script(const std::vector<Key>& keys, const std::vector<uint32_t>& pauses_ms,
                         uint32_t final_pause_ms) {
    script = KeyScript{true, keys, pauses_ms, final_pause_ms, 0, clock_microseconds()};
}

void keyboard_use_terminal() {
    script.active = false;
}

size_t keyboard_script_remaining() {
    return script.active ? script.keys.size() - script.next : 0;
}

uint64_t keyboard_next_key_microseconds() {
    if (!script.active) return UINT64_MAX;
    if (script.next == script.keys.size()) {
        return script.last_read + uint64_t{script.final_pause_ms} * microseconds_per_millisecond;
    }
    return script.last_read + pause_before(script.next);
}

bool keyboard_script_over() {
    return script.active && script.next == script.keys.size() &&
           clock_microseconds() >= keyboard_next_key_microseconds();
}

bool key_waiting() {
    if (script.active) {
        return script.next < script.keys.size() &&
               clock_microseconds() >= keyboard_next_key_microseconds();
    }
    return terminal.waiting != nullptr && terminal.waiting();
}

int keyboard_descriptor() {
    return script.active ? -1 : terminal.descriptor;
}

Key read_key() {
    if (script.active) {
        if (script.next >= script.keys.size()) throw KeyScriptEnded{};
        const uint64_t due = keyboard_next_key_microseconds();
        const uint64_t now = clock_microseconds();
        if (due > now) clock_wait_microseconds(due - now);
        script.last_read = clock_microseconds();
        return script.keys[script.next++];
    }
    return terminal.read != nullptr ? terminal.read() : char_key(key_escape);
}
