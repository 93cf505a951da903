#include "link/receive_handler.h"

#include <cstring>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/unit_protocol.h"
#include "core/products.h"
#include "core/status.h"
#include "core/text_store.h"
#include "link/download.h"
#include "link/exec_script.h"
#include "link/link_state.h"
#include "platform/screen.h"
#include "serial/serial_port.h"

namespace {

constexpr char program_counter_pattern[] = "[P]=";

// One byte of an upload into the source, through the text store so that the
// split of the storage blocks holds; what the full source cannot take is
// counted and dropped.
void store_uploaded_byte(Connection& connection, uint8_t byte) {
    if (!append_byte(source_buffer, byte, source_capacity)) ++connection.upload_dropped;
}

void show_lost_bytes(const Connection& connection) {
    show_failure(" FILE UPLOADED, " + std::to_string(connection.upload_dropped) +
                 " BYTE(S) LOST (MAX " + std::to_string(source_capacity) + ")");
}

void end_upload(Connection& connection) {
    connection.upload_active = false;
    clear_status_line();
    if (connection.upload_dropped == 0) {
        show_result(" FILE UPLOADED");
    } else {
        show_lost_bytes(connection);
    }
}

bool last_four_is(const Connection& connection, const char* pattern) {
    return std::memcmp(connection.last_four, pattern, last_four_length) == 0;
}

void remember(Connection& connection, uint8_t byte) {
    std::memmove(connection.last_four, connection.last_four + 1, last_four_length - 1);
    connection.last_four[last_four_length - 1] = static_cast<char>(byte);
}

// The unit's text as console text: CR to column 1, LF a new line, every
// other byte a cell (control bytes show as their glyphs, never act).
void show_unit_byte(Connection& connection, uint8_t byte) {
    if (byte == byte_cr) {
        console_column(1);
    } else if (byte == byte_lf) {
        console_end_row();
    } else {
        console_print_char(byte);
    }
    connection.unit_prompt_seen = byte == ':';
    screen_show_cursor(connection.unit_prompt_seen);
}

void capture(Link& link, uint8_t byte) {
    Connection& connection = link.connection;
    if (connection.capture_active) {
        if (connection.capture_count < capture_length) {
            link.capture_text.push_back(static_cast<char>(byte));
            ++connection.capture_count;
        } else {
            connection.capture_active = false;
        }
    }
    // During EXEC the reset vector's lines are captured only in the step
    // that reads them, so that no other text stands in for the vector.
    const char* step_line = link.exec_mode ? exec_script[connection.script_step].reads : nullptr;
    const bool step_line_starts = step_line != nullptr && last_four_is(connection, step_line);
    if (last_four_is(connection, program_counter_pattern) || step_line_starts) {
        connection.capture_active = true;
        connection.step_line_captured = step_line_starts;
        link.capture_text.clear();
        connection.capture_count = 0;
    }
}

void take_text_byte(Link& link, uint8_t byte) {
    if (byte == byte_bs) {
        if (screen.cursor_column > 1) console_column(screen.cursor_column - 1);
        return;
    }
    remember(link.connection, byte);
    show_unit_byte(link.connection, byte);
    capture(link, byte);
}

void take_upload_request(Connection& connection) {
    if (source_buffer.length == 0) {
        connection.upload_active = true;
        connection.upload_dropped = 0;
        show_in_progress();
        serial_write_byte(upload_request_byte);
        return;
    }
    screen_show_cursor(false);
    show_failure(" NOT A NEW SRC FILE");
    connection.exit_requested = true;
}

void take_control_byte(Link& link, uint8_t byte) {
    Connection& connection = link.connection;
    if (byte == unit_ready_byte) {
        connection.escape_exits = true;
        connection.unit_ready = true;
    } else if (byte == download_request_byte) {
        // A key typed during the transfer becomes the pending key; with none it stays.
        if (const std::optional<Key> key = download_object()) link.pending_key = key;
        if (pending_is(link.pending_key, leave_key)) {
            // Ctrl-] during the transfer: the connection ends, nothing more
            // goes, and the half-loaded unit is owed the long break that
            // resets it (sent at the start of the next connection).
            link.pending_key.reset();
            connection.exit_requested = true;
            link.download_interrupted = true;
        } else if (pending_is(link.pending_key, byte_blank) ||
                   pending_is(link.pending_key, ctrl_b)) {
            link.download_interrupted = true;
        }
    } else if (byte == upload_request_byte) {
        take_upload_request(connection);
    }
    // 0x84 to 0xFF, and 0x83 outside an upload, mean nothing.
}

}  // namespace

void interrupt_upload(Connection& connection) {
    if (!connection.upload_active) return;
    connection.upload_active = false;
    clear_status_line();
    if (connection.upload_dropped > 0) show_lost_bytes(connection);
}

void receive_handler(Link& link, const SerialEvent& event) {
    Connection& connection = link.connection;
    // A faulty byte is shown nowhere, stored nowhere and matches nothing;
    // ESC ends the connection again.
    if (event.error) {
        connection.escape_exits = true;
        return;
    }
    const uint8_t byte = event.byte;
    link.last_received = byte;
    if (link.break_active) return;
    if (connection.upload_active) {
        if (byte == upload_end_byte) {
            end_upload(connection);
        } else {
            store_uploaded_byte(connection, byte);
        }
        return;
    }
    if (byte < download_request_byte) {
        take_text_byte(link, byte);
    } else {
        take_control_byte(link, byte);
    }
}
