#include "link/target_terminal.h"

#include <string>

#include "base/ascii.h"
#include "base/hex.h"
#include "core/run_notes.h"
#include "core/shared_state.h"
#include "core/status.h"
#include "link/asm_monitor.h"
#include "link/exec_script.h"
#include "link/line_signals.h"
#include "link/link_state.h"
#include "link/receive_handler.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "serial/serial_port.h"
#include "serial/serial_wait.h"

namespace {

constexpr size_t port_name_length = 4;  // "COM1"
// The longest time the unit's answer to the opening break takes: it knows
// a short break 0.3 s after the release (no second break came), and its
// answer (the register line, the ready byte, CR LF, the prompt) is well
// within 64 bytes.
constexpr uint64_t break_reading_microseconds = 300000;
constexpr uint64_t opening_answer_bytes = 64;

bool is_break_key(const PendingKey& key) {
    return pending_is(key, byte_blank) || pending_is(key, ctrl_b);
}

void abandon_script(Link& link) {
    link.exec_mode = false;
    link.pending_key.reset();
    show_failure(" RESET VECTOR NOT READ, SCRIPT ABANDONED");
}

// The step's reply showed its line: the pattern, then two hex digits (the
// byte at the address), whatever stands between them and the ':' ("7FE 07 :"
// reads 07). Two characters that are not hex digits abandon the script, so
// that no stray character reaches the unit's PC dialog.
bool step_line_read(const Link& link) {
    return link.connection.step_line_captured && link.capture_text.size() >= 2 &&
           is_hex_digit_of_either_case(static_cast<uint8_t>(link.capture_text[0])) &&
           is_hex_digit_of_either_case(static_cast<uint8_t>(link.capture_text[1]));
}

bool open_port() {
    const std::string port = shared.com_setting.substr(0, port_name_length);
    const size_t colon = shared.com_setting.find(':');
    const std::string speed =
        colon == std::string::npos ? "" : shared.com_setting.substr(colon + 1);
    const SerialOpenResult result = serial_open(port, speed);
    if (result == SerialOpenResult::opened) return true;
    note_failure(serial_port_label(port), serial_open_failure());
    show_failure(result == SerialOpenResult::unavailable ? " UNAVAILABLE " + port + " UNIT"
                                                         : " SERIAL LINK ERROR");
    return false;
}

// Steps 23 to 25 send a collected digit of the reset vector and await its
// echo; without the digit the script cannot go on and the connection stays a
// plain terminal.
void send_collected_digit(Link& link, size_t index) {
    if (index >= link.connection.collected_digits.size()) {
        abandon_script(link);
        return;
    }
    const uint8_t digit = static_cast<uint8_t>(link.connection.collected_digits[index]);
    link.pending_key = Key{digit, 0};
    link.connection.script_expected = digit;
}

// The step at connection.script_step: its key pending and the reply awaited
// (script_expected 0 when it is the last).
void take_script_step(Link& link) {
    const ScriptStep& step = exec_script[link.connection.script_step];
    link.connection.step_line_captured = false;
    link.connection.script_expected = step.reply;
    if (step.await == StepAwait::prompt_then_collect) link.connection.append_capture_pending = true;
    if (step.send == StepSend::key) link.pending_key = Key{step.key, 0};
}

void play_script(Link& link) {
    if (link.last_received != link.connection.script_expected) return;
    if (link.connection.append_capture_pending) {
        // Without its line the vector is unknown: nothing more goes.
        if (!step_line_read(link)) {
            abandon_script(link);
            return;
        }
        link.connection.collected_digits += link.capture_text.substr(0, 2);
        link.connection.append_capture_pending = false;
    }
    ++link.connection.script_step;
    take_script_step(link);
    link.last_received = no_byte;
    if (link.connection.unit_ready) link.connection.escape_exits = false;
    const ScriptStep& step = exec_script[link.connection.script_step];
    if (step.await == StepAwait::end) {
        clear_status_line();
        link.exec_mode = false;
    }
    if (step.send == StepSend::collected_digit) send_collected_digit(link, step.key);
}

// A key typed: the pending key. Returns false when it ends the connection:
// Ctrl-] always, ESC while ESC may end it.
bool take_key(Link& link, bool key_was_waiting) {
    link.pending_key.reset();
    if (key_was_waiting) link.pending_key = pending_key_of(read_key());
    if (pending_is(link.pending_key, leave_key)) {
        link.pending_key.reset();
        interrupt_upload(link.connection);
        return false;
    }
    if (is_break_key(link.pending_key) || link.download_interrupted) {
        link.exec_mode = false;
        clear_status_line();
    }
    if (pending_is(link.pending_key, byte_esc) && link.connection.escape_exits) return false;
    // A key for the unit makes ESC a key for the unit too; "W" never reaches
    // the unit, so leaving the monitor still lets ESC end the connection.
    if (link.connection.unit_ready && !pending_is(link.pending_key, 'W')) {
        link.connection.escape_exits = false;
    }
    return true;
}

void send_pending_key(Link& link) {
    const PendingKey& key = link.pending_key;
    if (!key || is_break_key(key) || pending_is(key, 'W') || !link.connection.unit_ready) return;
    // An extended key goes as 0x00 and its scan code.
    if (key->code == 0) {
        serial_write_byte(0);
        serial_write_byte(key->scan);
    } else {
        serial_write_byte(key->code);
    }
    link.pending_key.reset();
}

void send_pending_break(Link& link) {
    if (!is_break_key(link.pending_key) && !link.download_interrupted) return;
    interrupt_upload(link.connection);
    if (pending_is(link.pending_key, ctrl_b)) {
        send_short_break(link);
    } else {
        send_long_break(link);
    }
    // What came during the break is no answer to it (the script's steps 1
    // and 4 await the unit's prompt after their break).
    link.last_received = no_byte;
    link.pending_key.reset();
    link.download_interrupted = false;
}

void open_monitor(Link& link) {
    if (!pending_is(link.pending_key, 'W') || !link.connection.unit_prompt_seen || link.exec_mode) {
        return;
    }
    const MonitorEnd end = asm_monitor(link.capture_text);
    link.pending_key.reset();
    link.connection.unit_prompt_seen = true;
    // Ctrl-] in the monitor leaves the connection as it does in the terminal.
    if (end == MonitorEnd::leave_connection) link.connection.exit_requested = true;
}

// EXEC's first step, the long break, waits for the unit's answer to the
// opening break (its ':') or for the longest time that answer takes: sent
// at once, it would follow the opening break so closely that a unit which
// does not merge close breaks would read the two as one long break.
void hold_script_for_opening_answer(Link& link) {
    if (!link.exec_mode) return;
    link.connection.script_hold_until = clock_microseconds() + break_reading_microseconds +
                                        opening_answer_bytes * serial_byte_microseconds();
}

void release_script_hold(Link& link) {
    if (link.connection.script_hold_until == 0) return;
    if (link.last_received != ':' && clock_microseconds() < link.connection.script_hold_until) {
        return;
    }
    link.connection.script_hold_until = 0;
    // That ':' answered the opening break, not step 1.
    link.last_received = no_byte;
    if (link.exec_mode) take_script_step(link);
}

bool script_can_go_on(const Link& link) {
    return link.exec_mode && link.connection.script_expected != 0 &&
           link.last_received == link.connection.script_expected;
}

// Ctrl-] typed, even behind other keys: the connection ends now, and the
// keys before it, like any byte not yet sent, are dropped.
bool leave_typed_ahead() {
    return key_typed_ahead(leave_key);
}

// One pass of the terminal loop; false when the connection ends.
bool terminal_pass(Link& link) {
    if (leave_typed_ahead()) {
        keyboard_discard_through(leave_key);
        interrupt_upload(link.connection);
        return false;
    }
    poll_receive(link);
    // Ctrl-] during a download, or a refused upload: nothing more is sent.
    if (link.connection.exit_requested) return false;
    release_script_hold(link);
    const bool key = key_waiting();
    if (key || link.download_interrupted ||
        (link.exec_mode && link.connection.script_expected != 0)) {
        if (key || link.download_interrupted) {
            if (!take_key(link, key)) return false;
        } else {
            play_script(link);
        }
        send_pending_key(link);
        send_pending_break(link);
        open_monitor(link);
    }
    return !link.connection.exit_requested;
}

// Nothing to do until a key, a byte or an event of the line comes.
bool idle(const Link& link) {
    const bool hold_over = link.connection.script_hold_until != 0 &&
                           clock_microseconds() >= link.connection.script_hold_until;
    return !key_waiting() && !link.download_interrupted && !script_can_go_on(link) && !hold_over &&
           serial_queued_events() == 0;
}

uint64_t idle_deadline(const Link& link) {
    return link.connection.script_hold_until != 0 ? link.connection.script_hold_until : UINT64_MAX;
}

void start_connection(Link& link) {
    link.connection = Connection{};
    link.capture_text.clear();
    // A ':' left from the last connection must not answer the first step.
    link.last_received = no_byte;
    // A download stopped just before its connection ended is still owed the
    // long break that resets the half-loaded unit: the first pass sends it.
    // Under EXEC the script's own first step resets the unit instead, and
    // the owed break would abandon the script before it began.
    if (link.exec_mode) link.download_interrupted = false;
    // Every write that waits for the line gives up once Ctrl-] is typed.
    serial_set_write_give_up(leave_typed_ahead);
}

void end_connection(Link& link) {
    link.exec_mode = false;
    shared.batch_mode = false;
    serial_set_write_give_up(nullptr);
    serial_close();
    // The unit's last line stays on the screen above the menu.
    if (screen.cursor_column > 1) console_end_row();
}

}  // namespace

void target_terminal(Link& link) {
    start_connection(link);
    if (!open_port()) {
        link.exec_mode = false;
        shared.batch_mode = false;
        return;
    }
    send_short_break(link);
    // What came during the break is no answer to it.
    link.last_received = no_byte;
    hold_script_for_opening_answer(link);
    for (;;) {
        if (!terminal_pass(link)) break;
        if (idle(link)) wait_for_input(idle_deadline(link), WakeOn::keys_and_line);
    }
    end_connection(link);
}
