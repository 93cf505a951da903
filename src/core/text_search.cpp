#include "core/text_search.h"

#include "base/ascii.h"

namespace {

bool is_at_end(const TextStore& store, TextPos pos) {
    return linear_index(pos) >= store.length;
}

bool is_line_end(const TextStore& store, TextPos pos) {
    if (is_at_end(store, pos)) return true;
    const uint8_t c = byte_at(store, pos);
    return c == byte_cr || c == byte_lf;
}

// Moves to the next line start; false at the end of the text.
bool next_line(const TextStore& store, TextPos& pos) {
    uint32_t count = 1;
    return !skip_lines_forward(pos, count, store);
}

// Skips the view's leading columns, not past the line.
TextPos after_prefix(const TextStore& store, const TextView& view, TextPos line) {
    for (int k = 0; k < view.prefix_width && !is_line_end(store, line); ++k) step_forward(line);
    return line;
}

// Whether `text` stands at pos, within one line.
bool matches_at(const TextStore& store, TextPos pos, std::string_view text) {
    for (char wanted : text) {
        if (is_line_end(store, pos) || byte_at(store, pos) != static_cast<uint8_t>(wanted)) {
            return false;
        }
        step_forward(pos);
    }
    return true;
}

bool search_label_field(const TextStore& store, const TextView& view, TextPos& position,
                        std::string_view text) {
    TextPos line = position;
    while (!is_at_end(store, line)) {
        TextPos field = after_prefix(store, view, line);
        // Lines that begin with a blank (no label) or "*" (a comment) are passed.
        const uint8_t first = is_at_end(store, field) ? byte_cr : byte_at(store, field);
        if (first != byte_blank && first != '*' && matches_at(store, field, text)) {
            TextPos next = field;
            shift_pos(next, static_cast<int32_t>(text.size()));
            if (!is_at_end(store, next) && byte_at(store, next) == byte_blank) {
                position = line;
                return true;
            }
        }
        if (!next_line(store, line)) break;
    }
    position = line;
    return false;
}

// Byte by byte over raw storage, since this scan runs over the whole text
// for a match near its end. A CR ends the candidates of its line: what
// follows it up to the LF is not shown, so it is not searched.
bool search_anywhere(const TextStore& store, TextPos& position, TextPos& line_start,
                     std::string_view text) {
    const uint32_t length = store.length;
    const uint8_t first = static_cast<uint8_t>(text[0]);
    uint32_t index = linear_index(position);
    while (index < length) {
        const uint32_t run_end = index < block1_size && length > block1_size ? block1_size : length;
        const uint8_t* p = byte_ptr(store, pos_from_index(index));
        for (; index < run_end; ++index, ++p) {
            const uint8_t c = *p;
            if (c == first && matches_at(store, pos_from_index(index), text)) {
                position = pos_from_index(index);
                return true;
            }
            if (c == byte_cr || c == byte_lf) break;
        }
        if (index >= run_end) continue;  // on into storage block 2
        TextPos next = pos_from_index(index);
        if (!next_line(store, next)) {
            index = length;
            break;
        }
        line_start = next;
        index = linear_index(next);
    }
    position = pos_from_index(index);
    return false;
}

}  // namespace

bool search_text(const TextStore& store, const TextView& view, TextPos& position,
                 TextPos& line_start, SearchMode mode, std::string_view text) {
    if (text.empty()) return false;
    if (mode == SearchMode::label_field) return search_label_field(store, view, position, text);
    return search_anywhere(store, position, line_start, text);
}
