#include "terminal/backspace_key.h"

#include "base/ascii.h"

namespace {

bool is_backspace_byte(int byte) {
    return byte == byte_bs || byte == byte_del;
}

}  // namespace

BackspaceBytes backspace_bytes(int erase_character, int description_byte) {
    int backspace = byte_del;
    if (is_backspace_byte(erase_character)) {
        backspace = erase_character;
    } else if (is_backspace_byte(description_byte)) {
        backspace = description_byte;
    }
    const int other = backspace == byte_del ? byte_bs : byte_del;
    return BackspaceBytes{static_cast<uint8_t>(backspace), static_cast<uint8_t>(other)};
}
