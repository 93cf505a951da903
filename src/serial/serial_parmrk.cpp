#include "serial/serial_parmrk.h"

namespace {
constexpr uint8_t mark_byte = 0xFF;
constexpr uint8_t error_byte = 0x00;
}  // namespace

size_t parmrk_decode(ParmrkDecoder& decoder, const uint8_t* bytes, size_t count,
                     SerialEvent* events) {
    size_t produced = 0;
    for (size_t index = 0; index < count; ++index) {
        const uint8_t byte = bytes[index];
        switch (decoder.state) {
            case ParmrkState::plain:
                if (byte == mark_byte) {
                    decoder.state = ParmrkState::after_mark;
                } else {
                    events[produced++] = SerialEvent{byte, false};
                }
                break;
            case ParmrkState::after_mark:
                decoder.state = ParmrkState::plain;
                if (byte == error_byte) {
                    decoder.state = ParmrkState::after_error;
                } else if (byte == mark_byte) {
                    events[produced++] = SerialEvent{mark_byte, false};
                } else {
                    // Not a mark the driver writes: keep both bytes as data.
                    events[produced++] = SerialEvent{mark_byte, false};
                    events[produced++] = SerialEvent{byte, false};
                }
                break;
            case ParmrkState::after_error:
                // X is the faulty byte; 0 stands for a break.
                decoder.state = ParmrkState::plain;
                events[produced++] = SerialEvent{byte, true};
                break;
        }
    }
    return produced;
}
