#include "target/target_terminal.h"

#include <string>

#include "base/ascii.h"
#include "core/shared_state.h"
#include "core/status.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/serial_port.h"
#include "platform/serial_wait.h"
#include "target/asm_monitor.h"
#include "target/exec_script.h"
#include "target/line_signals.h"
#include "target/link_state.h"
#include "target/receive_handler.h"
#include "target/target_state.h"

namespace {

constexpr size_t port_name_length = 4;  // "COM1"
constexpr PendingKey no_key{{0, 0}, 0};
// The longest time the unit's answer to the opening break takes: it knows
// a short break 0.3 s after the release (no second break came), and its
// answer (the register line, the ready byte, CR LF, the prompt) is well
// within 64 bytes.
constexpr uint64_t break_reading_microseconds = 300000;
constexpr uint64_t opening_answer_bytes = 64;

bool is_break_key(const PendingKey& key) {
    return pending_is(key, byte_blank) || pending_is(key, ctrl_b);
}

// The step at connection.script_step becomes the pending key and the reply awaited.
void take_script_step() {
    const ScriptStep& step = exec_script[connection.script_step];
    if (step.send != 0) link.pending_key = PendingKey{{step.send, 0}, 1};
    connection.script_expected = step.await;
    connection.step_line_captured = false;
}

void abandon_script() {
    exec_mode = false;
    link.pending_key = no_key;
    show_failure(" RESET VECTOR NOT READ, SCRIPT ABANDONED");
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The step's reply showed its line: the pattern, two hex digits and ':'.
bool step_line_read() {
    return connection.step_line_captured && capture_text.size() == capture_length &&
           is_hex_digit(capture_text[0]) && is_hex_digit(capture_text[1]) && capture_text[2] == ':';
}

bool open_port() {
    const std::string port = shared.com_setting.substr(0, port_name_length);
    const size_t colon = shared.com_setting.find(':');
    const std::string speed =
        colon == std::string::npos ? "" : shared.com_setting.substr(colon + 1);
    const SerialOpenResult result = serial_open(port, speed);
    if (result == SerialOpenResult::opened) return true;
    show_failure(result == SerialOpenResult::unavailable ? " UNAVAILABLE " + port + " UNIT"
                                                         : " SERIAL LINK ERROR");
    return false;
}

// Steps 23 to 25 send a collected digit of the reset vector; without it the
// script cannot go on and the connection stays a plain terminal.
bool place_collected_digit() {
    const uint8_t send = link.pending_key.bytes[0];
    if (link.pending_key.length != 1 || send < send_fourth_digit || send > send_second_digit) {
        return true;
    }
    const size_t index = 1 + static_cast<size_t>(send_second_digit - send);  // 2nd .. 4th
    if (index >= connection.collected_digits.size()) {
        abandon_script();
        return false;
    }
    const uint8_t digit = static_cast<uint8_t>(connection.collected_digits[index]);
    link.pending_key = PendingKey{{digit, 0}, 1};
    connection.script_expected = digit;
    return true;
}

void play_script() {
    if (link.last_received != connection.script_expected) return;
    if (connection.append_capture_pending) {
        // Without its line the vector is unknown: nothing more goes.
        if (!step_line_read()) {
            abandon_script();
            return;
        }
        connection.collected_digits += capture_text.substr(0, 2);
        connection.append_capture_pending = false;
    }
    ++connection.script_step;
    take_script_step();
    link.last_received = no_byte;
    if (connection.unit_ready) connection.escape_exits = false;
    if (connection.script_expected == await_prompt_then_collect) {
        connection.append_capture_pending = true;
        connection.script_expected = ':';
    }
    if (connection.script_expected == script_end) {
        clear_status_line();
        exec_mode = false;
    }
    place_collected_digit();
}

// A key typed: the pending key. Returns false when it ends the connection:
// Ctrl-] always, ESC while ESC may end it.
bool take_key(bool key_was_waiting) {
    link.pending_key = key_was_waiting ? pending_key_of(read_key()) : no_key;
    if (pending_is(link.pending_key, leave_key)) {
        link.pending_key = no_key;
        interrupt_upload();
        return false;
    }
    if (is_break_key(link.pending_key) || link.download_interrupted) {
        link.receive_events = false;
        exec_mode = false;
        clear_status_line();
        link.receive_events = true;
    }
    if (pending_is(link.pending_key, byte_esc) && connection.escape_exits) return false;
    // A key for the unit makes ESC a key for the unit too; "W" never reaches
    // the unit, so leaving the monitor still lets ESC end the connection.
    if (connection.unit_ready && !pending_is(link.pending_key, 'W')) {
        connection.escape_exits = false;
    }
    return true;
}

void send_pending_key() {
    const PendingKey& key = link.pending_key;
    if (key.length == 0 || is_break_key(key) || pending_is(key, 'W') || !connection.unit_ready) {
        return;
    }
    for (uint8_t k = 0; k < key.length; ++k) serial_write_byte(key.bytes[k]);
    link.pending_key = no_key;
}

void send_pending_break() {
    if (!is_break_key(link.pending_key) && !link.download_interrupted) return;
    interrupt_upload();
    link.break_active = true;
    if (pending_is(link.pending_key, ctrl_b)) {
        send_short_break();
    } else {
        send_long_break();
    }
    link.break_active = false;
    // What came during the break is no answer to it (the script's steps 1
    // and 4 await the unit's prompt after their break).
    link.last_received = no_byte;
    link.pending_key = no_key;
    link.download_interrupted = false;
}

void open_monitor() {
    if (!pending_is(link.pending_key, 'W') || !connection.unit_prompt_seen || exec_mode) return;
    link.receive_events = false;
    asm_monitor();
    link.pending_key = no_key;
    connection.unit_prompt_seen = true;
    link.receive_events = true;
}

// EXEC's first step, the long break, waits for the unit's answer to the
// opening break (its ':') or for the longest time that answer takes: sent
// at once, it would follow the opening break so closely that a unit which
// does not merge close breaks would read the two as one long break.
void hold_script_for_opening_answer() {
    if (!exec_mode) return;
    connection.script_hold_until = clock_microseconds() + break_reading_microseconds +
                                   opening_answer_bytes * serial_byte_microseconds();
}

void release_script_hold() {
    if (connection.script_hold_until == 0) return;
    if (link.last_received != ':' && clock_microseconds() < connection.script_hold_until) return;
    connection.script_hold_until = 0;
    // That ':' answered the opening break, not step 1.
    link.last_received = no_byte;
    if (exec_mode) take_script_step();
}

bool script_can_go_on() {
    return exec_mode && connection.script_expected != script_end &&
           link.last_received == connection.script_expected;
}

// One pass of the terminal loop; false when the connection ends.
bool terminal_pass() {
    poll_receive();
    // Ctrl-] during a download, or a refused upload: nothing more is sent.
    if (connection.exit_requested) return false;
    release_script_hold();
    const bool key = key_waiting();
    if (key || link.download_interrupted || (exec_mode && connection.script_expected != 0)) {
        if (key || link.download_interrupted) {
            if (!take_key(key)) return false;
        } else {
            play_script();
        }
        send_pending_key();
        send_pending_break();
        open_monitor();
    }
    return !connection.exit_requested;
}

// Nothing to do until a key, a byte or an event of the line comes.
bool idle() {
    const bool hold_over =
        connection.script_hold_until != 0 && clock_microseconds() >= connection.script_hold_until;
    return !key_waiting() && !link.download_interrupted && !script_can_go_on() && !hold_over &&
           serial_queued_events() == 0;
}

uint64_t idle_deadline() {
    return connection.script_hold_until != 0 ? connection.script_hold_until : UINT64_MAX;
}

void start_connection() {
    connection = Connection{};
    for (char& c : connection.last_four) c = ' ';
    capture_text.clear();
    connection.escape_exits = true;
    // A ':' left from the last connection must not answer the first step.
    link.last_received = no_byte;
    link.download_interrupted = false;
}

void end_connection() {
    exec_mode = false;
    shared.batch_mode = false;
    serial_close();
    link.receive_events = false;
    // The unit's last line stays on the screen above the menu.
    if (screen.cursor_column > 1) console_end_row();
}

}  // namespace

void target_terminal() {
    start_connection();
    if (!open_port()) {
        exec_mode = false;
        shared.batch_mode = false;
        link.receive_events = false;
        return;
    }
    link.receive_events = true;
    link.break_active = true;
    send_short_break();
    link.break_active = false;
    // What came during the break is no answer to it.
    link.last_received = no_byte;
    hold_script_for_opening_answer();
    for (;;) {
        if (!terminal_pass()) break;
        if (idle()) wait_for_input(idle_deadline(), WakeOn::keys_and_line);
    }
    end_connection();
}
