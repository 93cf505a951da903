// What crosses the serial line between the program and the unit: the object
// stream of a download and the unit's control bytes. Shared by the program,
// which makes and sends them, and the simulated unit, which takes them.
#pragma once

#include <cstdint>

// Object stream: a data byte other than 0x00 stands for itself; 0x00 0x00 is
// a data byte 0x00; 0x00 0x01 H L sets the load address; 0x00 0xFF ends it.
constexpr uint8_t object_escape = 0x00;
constexpr uint8_t object_address_record = 0x01;
constexpr uint8_t object_end_record = 0xFF;

// Control bytes the unit sends; everything below 0x80 is text.
constexpr uint8_t download_request_byte = 0x80;  // send the object stream now
constexpr uint8_t unit_ready_byte = 0x81;        // keys may be sent, ESC may end
constexpr uint8_t upload_request_byte = 0x82;    // a text for the source follows
constexpr uint8_t upload_end_byte = 0x83;        // the text has ended
