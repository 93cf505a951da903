#include "link/link_state.h"

#include "base/ascii.h"

LinkState link{PendingKey{{0, 0}, 0}, no_byte, false, false, false};
Connection connection;

PendingKey pending_key_of(Key key) {
    if (key.code == 0) return PendingKey{{0, key.scan}, 2};
    return PendingKey{{ascii_upper(key.code), 0}, 1};
}
