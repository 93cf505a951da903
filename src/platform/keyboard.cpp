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
TerminalKeys terminal{nullptr, nullptr, -1, nullptr, nullptr};

uint64_t pause_before(size_t index) {
    const uint32_t pause = index < script.pauses_ms.size() ? script.pauses_ms[index] : 0;
    return uint64_t{pause} * microseconds_per_millisecond;
}

// The first script key of `code` that could be read now, reading those
// before it at once (each pause counted from now); the script's size when
// there is none.
size_t script_key_typed_ahead(uint8_t code) {
    const uint64_t now = clock_microseconds();
    uint64_t reading = script.last_read;
    for (size_t index = script.next; index < script.keys.size(); ++index) {
        if (reading + pause_before(index) > now) break;
        if (script.keys[index].code == code && script.keys[index].scan == 0) return index;
        reading = now;
    }
    return script.keys.size();
}

}  // namespace

bool key_typed_ahead(uint8_t code) {
    if (script.active) return script_key_typed_ahead(code) < script.keys.size();
    return terminal.typed_ahead != nullptr && terminal.typed_ahead(code);
}

void keyboard_discard_through(uint8_t code) {
    if (script.active) {
        const size_t found = script_key_typed_ahead(code);
        if (found == script.keys.size()) return;
        script.next = found + 1;
        script.last_read = clock_microseconds();
        return;
    }
    if (terminal.discard_through != nullptr) terminal.discard_through(code);
}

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
