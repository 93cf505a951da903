// What serial_port.cpp asks of a backend: one table of functions per kind of
// device. Only one port is open at a time, so a backend keeps its state in
// its own file. Each function has the meaning of the serial_ call of the same
// name (serial_port.h); open gets the device path (for the simulated unit:
// its stimulus file, or empty for none) and a standard rate.
#pragma once

#include <cstdint>
#include <string>

#include "serial/serial_port.h"
#include "serial/serial_speed.h"

struct SerialBackend {
    SerialOpenResult (*open)(const std::string& device_path, const SerialRate& rate);
    void (*close)();
    bool (*write_byte)(uint8_t byte);
    bool (*set_break)(bool on);
    void (*poll)();
    int (*descriptor)();
    uint64_t (*next_event_microseconds)();
};

extern const SerialBackend serial_termios_backend;
extern const SerialBackend serial_sim_backend;

// A backend's words for why its open failed (serial_open_failure).
void serial_note_open_failure(const std::string& reason);

// Test hook: while set, every port opens on this backend (a stand-in device
// that a test scripts); nullptr goes back to the mapping by QUILLMOR_COMn.
void serial_use_test_backend(const SerialBackend* backend);
