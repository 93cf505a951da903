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
// Where keys come from: the script a test run types, or the terminal's
// calls attached by the program (the keyboard lies below the terminal's
// layer, so it reaches it through these). One keyboard per process.
struct KeySource {
    KeyScript script;
    TerminalKeys terminal{nullptr, nullptr, -1, nullptr, nullptr};
};
KeySource key_source;

uint64_t pause_before(size_t index) {
    const uint32_t pause =
        index < key_source.script.pauses_ms.size() ? key_source.script.pauses_ms[index] : 0;
    return uint64_t{pause} * microseconds_per_millisecond;
}

// The first script key of `code` that could be read now, reading those
// before it at once (each pause counted from now); the script's size when
// there is none.
size_t script_key_typed_ahead(uint8_t code) {
    const uint64_t now = clock_microseconds();
    uint64_t reading = key_source.script.last_read;
    for (size_t index = key_source.script.next; index < key_source.script.keys.size(); ++index) {
        if (reading + pause_before(index) > now) break;
        if (key_source.script.keys[index].code == code && key_source.script.keys[index].scan == 0)
            return index;
        reading = now;
    }
    return key_source.script.keys.size();
}

}  // namespace

bool key_typed_ahead(uint8_t code) {
    if (key_source.script.active)
        return script_key_typed_ahead(code) < key_source.script.keys.size();
    return key_source.terminal.typed_ahead != nullptr && key_source.terminal.typed_ahead(code);
}

void keyboard_discard_through(uint8_t code) {
    if (key_source.script.active) {
        const size_t found = script_key_typed_ahead(code);
        if (found == key_source.script.keys.size()) return;
        key_source.script.next = found + 1;
        key_source.script.last_read = clock_microseconds();
        return;
    }
    if (key_source.terminal.discard_through != nullptr) key_source.terminal.discard_through(code);
}

void keyboard_attach_terminal(const TerminalKeys& keys) {
    key_source.terminal = keys;
}

void keyboard_use_script(const std::vector<Key>& keys, const std::vector<uint32_t>& pauses_ms,
                         uint32_t final_pause_ms) {
    key_source.script = KeyScript{true, keys, pauses_ms, final_pause_ms, 0, clock_microseconds()};
}

void keyboard_use_terminal() {
    key_source.script.active = false;
}

size_t keyboard_script_remaining() {
    return key_source.script.active ? key_source.script.keys.size() - key_source.script.next : 0;
}

uint64_t keyboard_next_key_microseconds() {
    if (!key_source.script.active) return UINT64_MAX;
    if (key_source.script.next == key_source.script.keys.size()) {
        return key_source.script.last_read +
               uint64_t{key_source.script.final_pause_ms} * microseconds_per_millisecond;
    }
    return key_source.script.last_read + pause_before(key_source.script.next);
}

bool keyboard_script_over() {
    return key_source.script.active && key_source.script.next == key_source.script.keys.size() &&
           clock_microseconds() >= keyboard_next_key_microseconds();
}

bool key_waiting() {
    if (key_source.script.active) {
        return key_source.script.next < key_source.script.keys.size() &&
               clock_microseconds() >= keyboard_next_key_microseconds();
    }
    return key_source.terminal.waiting != nullptr && key_source.terminal.waiting();
}

int keyboard_descriptor() {
    return key_source.script.active ? -1 : key_source.terminal.descriptor;
}

Key read_key() {
    if (key_source.script.active) {
        if (key_source.script.next >= key_source.script.keys.size()) throw KeyScriptEnded{};
        const uint64_t due = keyboard_next_key_microseconds();
        const uint64_t now = clock_microseconds();
        if (due > now) clock_wait_microseconds(due - now);
        key_source.script.last_read = clock_microseconds();
        return key_source.script.keys[key_source.script.next++];
    }
    return key_source.terminal.read != nullptr ? key_source.terminal.read() : char_key(key_escape);
}
