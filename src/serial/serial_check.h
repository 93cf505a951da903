// What `quillmor --check` says of a serial port: the device QUILLMOR_COMn
// names, whether this user may read and write it, whether another program
// holds it as far as can be told without opening it (opening a serial
// device raises its modem lines, which may reset a unit): a flock or POSIX
// lock on it (/proc/locks), a UUCP lock file of a live process
// (/run/lock/LCK..NAME, /var/lock/LCK..NAME), or another process that has it
// open (/proc/*/fd, as far as this user may look); and the group that would
// give access.
#pragma once

#include <string>
#include <string_view>

struct SerialCheck {
    bool usable;
    std::string what;    // "COM1 (/dev/ttyS0)"
    std::string found;   // "present, readable and writable by you"
    std::string advice;  // what to do; "" when usable
};

// `port_name` is "COM1" .. "COM9".
SerialCheck serial_check(std::string_view port_name);
// Whether QUILLMOR_COMn is set (to anything, empty included).
bool serial_port_configured(std::string_view port_name);
