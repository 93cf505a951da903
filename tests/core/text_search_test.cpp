// The search anywhere: checked against a plain model of what it finds, on
// generated texts placed across the end of storage block 1.
#include "core/text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/text_store.h"

namespace {

// Puts `text` into the source store so that its first byte has the linear
// index `at`; the bytes before it are lines of 'x'.
void place(const std::string& text, uint32_t at) {
    std::string whole(at, 'x');
    for (uint32_t k = 79; k < at; k += 80) whole[k] = '\n';
    whole += text;
    set_text_length(source_buffer, static_cast<uint32_t>(whole.size()));
    write_text(source_buffer, text_start(), reinterpret_cast<const uint8_t*>(whole.data()),
               static_cast<uint32_t>(whole.size()));
}

struct Found {
    bool found;
    uint32_t at;          // the match, or the end of the text
    uint32_t line_start;  // the start of the last line entered
};

// The model: on each line, only the part before its first CR or LF is
// shown, and a match lies wholly inside that part.
Found model(const std::string& whole, uint32_t from, const std::string& wanted) {
    uint32_t line_start = from;
    uint32_t k = from;
    while (k < whole.size()) {
        const size_t shown_end = whole.find_first_of("\r\n", k);
        const uint32_t end = shown_end == std::string::npos ? static_cast<uint32_t>(whole.size())
                                                            : static_cast<uint32_t>(shown_end);
        const size_t hit = whole.substr(k, end - k).find(wanted);
        if (hit != std::string::npos)
            return Found{true, k + static_cast<uint32_t>(hit), line_start};
        const size_t lf = whole.find('\n', end);
        if (lf == std::string::npos || lf + 1 >= whole.size()) break;
        k = static_cast<uint32_t>(lf + 1);
        line_start = k;
    }
    return Found{false, static_cast<uint32_t>(whole.size()), line_start};
}

TEST(SearchAnywhere, AgreesWithTheModelAcrossTheBlockBoundary) {
    std::mt19937 random(18);
    const char alphabet[] = {'A', 'B', 'C', ' ', '\r', '\n'};
    for (int round = 0; round < 400; ++round) {
        std::string text(2 + random() % 40, ' ');
        for (char& c : text) c = alphabet[random() % sizeof alphabet];
        const uint32_t at = block1_size - 30 + static_cast<uint32_t>(random() % 40);
        place(text, at);
        std::string whole(at, 'x');
        for (uint32_t k = 79; k < at; k += 80) whole[k] = '\n';
        whole += text;
        const std::string wanted = round % 3 == 0 ? "A" : round % 3 == 1 ? "AB" : "BCA";
        // From the start of the text's first line, as the editor starts from a line start.
        const uint32_t from = at - at % 80;
        const Found expected = model(whole, from, wanted);
        TextPos position = pos_from_index(from);
        TextPos line_start = position;
        const bool found = search_text(source_buffer, source_view, position, line_start,
                                       SearchMode::anywhere, wanted);
        const std::string shown = "round " + std::to_string(round) + " at " + std::to_string(at);
        ASSERT_EQ(found, expected.found) << shown;
        EXPECT_EQ(linear_index(position), expected.at) << shown;
        EXPECT_EQ(linear_index(line_start), expected.line_start) << shown;
    }
}

}  // namespace
