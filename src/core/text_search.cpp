#include "core/text_search.h"

#include <cstring>

#include "base/ascii.h"

namespace {

bool is_at_end(const TextStore& store, TextPos pos) {
    return at_or_past_end(store, pos);
}

bool is_line_end(const TextStore& store, TextPos pos) {
    if (is_at_end(store, pos)) return true;
    const uint8_t c = byte_at(store, pos);
    return c == byte_cr || c == byte_lf;
}

// Moves to the next line start; false at the end of the text.
bool next_line(const TextStore& store, TextPos& pos) {
    return !skip_lines_forward(store, pos, 1).end_reached;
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
            const TextPos next = shifted(field, static_cast<int32_t>(text.size()));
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

// Over the store's spans with memchr, since this scan runs over the whole
// text for a match near its end. A CR ends the candidates of its line: what
// follows it up to the LF is not shown, so it is not searched.
bool search_anywhere(const TextStore& store, TextPos& position, TextPos& line_start,
                     std::string_view text) {
    const uint8_t first = static_cast<uint8_t>(text[0]);
    TextPos pos = position;
    for (;;) {
        const auto [span, count] = span_at(store, pos);
        if (count == 0) break;
        // The shown part of the line in this span: up to its CR or LF.
        const uint8_t* end = span + count;
        if (const void* lf = std::memchr(span, byte_lf, count))
            end = static_cast<const uint8_t*>(lf);
        if (const void* cr = std::memchr(span, byte_cr, static_cast<size_t>(end - span))) {
            end = static_cast<const uint8_t*>(cr);
        }
        for (const uint8_t* p = span; p < end; ++p) {
            p = static_cast<const uint8_t*>(std::memchr(p, first, static_cast<size_t>(end - p)));
            if (p == nullptr) break;
            const TextPos candidate = shifted(pos, static_cast<int32_t>(p - span));
            if (matches_at(store, candidate, text)) {
                position = candidate;
                return true;
            }
        }
        pos = shifted(pos, static_cast<int32_t>(end - span));
        if (end == span + count) continue;  // the line goes on in the next span
        if (!next_line(store, pos)) {
            pos = text_end(store);
            break;
        }
        line_start = pos;
    }
    position = pos;
    return false;
}

}  // namespace

bool search_text(const TextStore& store, const TextView& view, TextPos& position,
                 TextPos& line_start, SearchMode mode, std::string_view text) {
    if (text.empty()) return false;
    if (mode == SearchMode::label_field) return search_label_field(store, view, position, text);
    return search_anywhere(store, position, line_start, text);
}
