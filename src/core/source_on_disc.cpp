#include "core/source_on_disc.h"

#include <vector>

#include "core/text_store.h"

namespace {

// A copy of the bytes rather than a flag set by every change: the editor,
// the import and the unit's upload all write the store, and a copy cannot
// miss one of them.
std::vector<uint8_t> noted_text;

}  // namespace

void note_source_on_disc() {
    noted_text.resize(source_buffer.length);
    if (!noted_text.empty()) {
        read_text(source_buffer, text_start(), noted_text.data(), source_buffer.length);
    }
}

bool source_changed_since_noted() {
    if (noted_text.size() != source_buffer.length) return true;
    std::vector<uint8_t> now(source_buffer.length);
    if (!now.empty()) read_text(source_buffer, text_start(), now.data(), source_buffer.length);
    return now != noted_text;
}
