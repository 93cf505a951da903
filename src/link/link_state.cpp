#include "link/link_state.h"

#include "base/ascii.h"

Key pending_key_of(Key key) {
    if (key.code == 0) return Key{0, key.scan};
    return Key{ascii_upper(key.code), 0};
}
