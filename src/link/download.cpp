#include "link/download.h"

#include "base/unit_protocol.h"
#include "core/file_names.h"
#include "core/products.h"
#include "core/run_notes.h"
#include "core/shared_state.h"
#include "core/status.h"
#include "link/link_state.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "serial/serial_port.h"

namespace {

bool stops_the_transfer(Key key) {
    return key.code == byte_blank || key.code == ctrl_b || key.code == leave_key;
}

}  // namespace

std::optional<Key> download_object() {
    if (products.object_length == 0) {
        show_failure(" NOTHING TO DOWNLOAD");
        serial_write_byte(object_escape);
        serial_write_byte(object_end_record);
        return std::nullopt;
    }
    show_in_progress();
    std::optional<Key> typed;
    for (uint32_t k = 0; k < products.object_length; ++k) {
        if (!serial_write_byte(products.object_buffer[k])) {
            // Ctrl-] while the line took nothing: the rest is dropped.
            if (key_typed_ahead(leave_key)) {
                keyboard_discard_through(leave_key);
                return char_key(leave_key);
            }
            // The line took nothing more (the unit hung up): the object did not go.
            note_failure("the download", "the serial line took nothing more (the unit hung up)");
            show_failure(" SERIAL LINK ERROR");
            return typed;
        }
        if (!key_waiting()) continue;
        // Not upper-cased: only the space and Ctrl-B matter here.
        typed = read_key();
        if (stops_the_transfer(*typed)) return typed;
    }
    show_result(" " + name_stem(shared.current_file_name) + ".OBJ DOWNLOADED");
    return typed;
}
