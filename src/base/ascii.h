// The byte codes and the letter case of plain ASCII text, shared by every
// layer that reads source, listing, record or key bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr uint8_t byte_bs = 8;
constexpr uint8_t byte_tab = 9;
constexpr uint8_t byte_lf = 10;
constexpr uint8_t byte_cr = 13;
constexpr uint8_t byte_esc = 27;
constexpr uint8_t byte_blank = 32;
constexpr uint8_t byte_del = 127;

// The upper-case form of an ASCII letter; any other code unchanged (a wide
// character from the terminal, a key code, or a character of a name).
constexpr uint32_t ascii_upper(uint32_t c) {
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}
constexpr uint8_t ascii_upper(uint8_t c) {
    return static_cast<uint8_t>(ascii_upper(static_cast<uint32_t>(c)));
}
constexpr char ascii_upper(char c) {
    return static_cast<char>(ascii_upper(static_cast<uint8_t>(c)));
}

// Text for a terminal: control bytes (below 32, and DEL) written as \xNN,
// so that bytes read from a file cannot reach the terminal as escape
// sequences through a message.
inline std::string escape_controls(std::string_view text) {
    constexpr char digits[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= byte_blank && byte != byte_del) {
            shown.push_back(c);
            continue;
        }
        shown += "\\x";
        shown.push_back(digits[byte >> 4]);
        shown.push_back(digits[byte & 0x0F]);
    }
    return shown;
}
