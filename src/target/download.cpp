#include "target/download.h"

#include "base/unit_protocol.h"
#include "core/file_names.h"
#include "core/products.h"
#include "core/shared_state.h"
#include "core/status.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/serial_port.h"
#include "target/link_state.h"

namespace {

bool stops_the_transfer(const PendingKey& key) {
    return pending_is(key, byte_blank) || pending_is(key, ctrl_b) || pending_is(key, leave_key);
}

}  // namespace

void download_object() {
    if (object_length == 0) {
        show_failure(" NOTHING TO DOWNLOAD");
        serial_write_byte(object_escape);
        serial_write_byte(object_end_record);
        return;
    }
    show_in_progress();
    for (uint32_t k = 0; k < object_length; ++k) {
        if (!serial_write_byte(object_buffer[k])) {
            // The line took nothing more (the unit hung up): the object did not go.
            show_failure(" SERIAL LINK ERROR");
            return;
        }
        if (!key_waiting()) continue;
        // Not upper-cased: only the space and Ctrl-B matter here.
        const Key key = read_key();
        link.pending_key =
            key.code == 0 ? PendingKey{{0, key.scan}, 2} : PendingKey{{key.code, 0}, 1};
        if (stops_the_transfer(link.pending_key)) return;
    }
    show_result(" " + name_stem(shared.current_file_name) + ".OBJ DOWNLOADED");
}
