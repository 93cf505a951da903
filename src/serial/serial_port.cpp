// The serial port: maps a port name to its device and hands each call to the
// backend of the open port.
#include "serial/serial_port.h"

#include <cstdlib>
#include <string>

#include "base/ascii.h"
#include "serial/serial_backend.h"
#include "serial/serial_receive_queue.h"

namespace {

constexpr std::string_view port_prefix = "COM";
constexpr char first_port_digit = '1';
constexpr char last_port_digit = '9';
constexpr std::string_view environment_prefix = "QUILLMOR_COM";
constexpr std::string_view sim_device = "sim";
constexpr std::string_view sim_stimulus_prefix = "sim:";

// The one serial port of the program: the backend and rate it is open
// with, the bytes received and not yet taken, the backend a test puts in
// place of the real ones, and why the last open failed (empty after one that
// opened). At namespace scope because the backends report into it from
// their own calls (a received byte, the reason an open fails), and only one
// port is open at a time.
struct SerialPortState {
    SerialReceiveQueue receive_queue;
    const SerialBackend* open_backend = nullptr;
    const SerialRate* open_rate = nullptr;
    const SerialBackend* test_backend = nullptr;
    std::string open_failure;
};
SerialPortState port_state;

bool same_letters_ignoring_case(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t index = 0; index < text.size(); ++index) {
        const char letter = text[index];
        if (ascii_upper(letter) != upper[index]) return false;
    }
    return true;
}

// The digit of "COMn", or 0 for a name that is no port.
char port_digit(std::string_view port_name) {
    if (port_name.size() != port_prefix.size() + 1) return 0;
    if (!same_letters_ignoring_case(port_name.substr(0, port_prefix.size()), port_prefix)) {
        return 0;
    }
    const char digit = port_name.back();
    return digit >= first_port_digit && digit <= last_port_digit ? digit : 0;
}

// The device QUILLMOR_COMn names for the port's digit, "" when unset.
std::string device_setting(char digit) {
    const std::string variable = std::string(environment_prefix) + digit;
    const char* setting = std::getenv(variable.c_str());
    return setting != nullptr ? setting : "";
}

bool is_simulated(const std::string& device) {
    return device.empty() || device == sim_device ||
           device.compare(0, sim_stimulus_prefix.size(), sim_stimulus_prefix) == 0;
}

}  // namespace

std::string serial_port_label(std::string_view port_name) {
    const char digit = port_digit(port_name);
    const std::string name(port_name);
    if (digit == 0) return name;
    const std::string device = device_setting(digit);
    return name + (is_simulated(device) ? " (the simulated unit)" : " (" + device + ")");
}

const std::string& serial_open_failure() {
    return port_state.open_failure;
}

void serial_note_open_failure(const std::string& reason) {
    port_state.open_failure = reason;
}

SerialReceiveQueue& serial_receive_queue() {
    return port_state.receive_queue;
}

SerialOpenResult serial_open(std::string_view port_name, std::string_view speed_text) {
    port_state.open_failure.clear();
    if (port_state.open_backend != nullptr) {
        port_state.open_failure = "another port is open";
        return SerialOpenResult::link_error;
    }
    const char digit = port_digit(port_name);
    if (digit == 0) {
        port_state.open_failure = "no such port (COM1 to COM9)";
        return SerialOpenResult::unavailable;
    }
    const SerialRate* rate = serial_rate_of(speed_text);
    if (rate == nullptr) {
        port_state.open_failure =
            "the speed \"" + std::string(speed_text) + "\" is not a standard rate";
        return SerialOpenResult::link_error;
    }

    const std::string device = device_setting(digit);
    // `sim:FILE` is the simulated unit with FILE as the stimulus of its runs.
    const bool with_stimulus =
        device.compare(0, sim_stimulus_prefix.size(), sim_stimulus_prefix) == 0;
    const bool simulated = is_simulated(device);
    const SerialBackend& backend = port_state.test_backend != nullptr ? *port_state.test_backend
                                   : simulated                        ? serial_sim_backend
                                                                      : serial_termios_backend;
    std::string path = device;
    if (simulated) path = with_stimulus ? device.substr(sim_stimulus_prefix.size()) : "";

    receive_queue_clear(port_state.receive_queue);
    const SerialOpenResult result = backend.open(path, *rate);
    if (result == SerialOpenResult::opened) {
        port_state.open_backend = &backend;
        port_state.open_rate = rate;
        port_state.open_failure.clear();
    } else if (port_state.open_failure.empty()) {
        port_state.open_failure =
            result == SerialOpenResult::unavailable ? "unavailable" : "link error";
    }
    return result;
}

void serial_use_test_backend(const SerialBackend* backend) {
    port_state.test_backend = backend;
}

void serial_close() {
    if (port_state.open_backend == nullptr) return;
    port_state.open_backend->close();
    port_state.open_backend = nullptr;
    port_state.open_rate = nullptr;
    receive_queue_clear(port_state.receive_queue);
}

bool serial_is_open() {
    return port_state.open_backend != nullptr;
}

bool serial_write_byte(uint8_t byte) {
    return port_state.open_backend != nullptr && port_state.open_backend->write_byte(byte);
}

bool serial_set_break(bool on) {
    return port_state.open_backend != nullptr && port_state.open_backend->set_break(on);
}

void serial_poll() {
    if (port_state.open_backend != nullptr) port_state.open_backend->poll();
}

bool serial_take_event(SerialEvent& event) {
    return receive_queue_take(port_state.receive_queue, event);
}

size_t serial_queued_events() {
    return port_state.receive_queue.count;
}

int serial_descriptor() {
    return port_state.open_backend != nullptr ? port_state.open_backend->descriptor() : -1;
}

uint64_t serial_next_event_microseconds() {
    return port_state.open_backend != nullptr ? port_state.open_backend->next_event_microseconds()
                                              : UINT64_MAX;
}

uint64_t serial_byte_microseconds() {
    constexpr uint64_t nanoseconds_per_microsecond = 1000;
    return port_state.open_rate != nullptr
               ? serial_byte_nanoseconds(port_state.open_rate->baud) / nanoseconds_per_microsecond
               : 0;
}
