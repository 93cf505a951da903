// Bytes written as a quoted text with C escapes, as the stimulus's SEND
// lines, the serial line expectations and the report write them:
//   "OK\r\n"   \r \n \t \0 \\ \" \' \a \b \f \v, \xHH (one or two hex
//              digits) and \ooo (one to three octal digits)
// quote_text writes printable ASCII as it is and the rest as escapes, so
// that unquote_text of its result gives back the same bytes.
#pragma once

#include <string>
#include <string_view>

#include "base/hex.h"

// The bytes of `quoted` (the quotes included). Returns false with `why`
// saying what is wrong.
inline bool unquote_text(std::string_view quoted, std::string& bytes, std::string& why) {
    bytes.clear();
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
        why = "a text goes in double quotes";
        return false;
    }
    const std::string_view text = quoted.substr(1, quoted.size() - 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            why = "a quote inside a text is written \\\"";
            return false;
        }
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (++i == text.size()) {
            why = "the text ends in a lone \\";
            return false;
        }
        const char e = text[i];
        switch (e) {
            case 'n': bytes += '\n'; continue;
            case 'r': bytes += '\r'; continue;
            case 't': bytes += '\t'; continue;
            case 'a': bytes += '\a'; continue;
            case 'b': bytes += '\b'; continue;
            case 'f': bytes += '\f'; continue;
            case 'v': bytes += '\v'; continue;
            case '\\': case '"': case '\'': case '?': bytes += e; continue;
            default: break;
        }
        unsigned value = 0;
        size_t digits = 0;
        if (e == 'x') {
            while (digits < 2 && i + 1 < text.size() &&
                   hex_value(static_cast<uint8_t>(text[i + 1])) >= 0) {
                value = value * 16 + static_cast<unsigned>(hex_value(static_cast<uint8_t>(text[++i])));
                ++digits;
            }
        } else {
            --i;
            while (digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7') {
                value = value * 8 + static_cast<unsigned>(text[++i] - '0');
                ++digits;
            }
        }
        if (digits == 0 || value > 0xFF) {
            why = "unknown escape \\" + std::string(1, e) + " (\\r \\n \\t \\0 \\\\ \\\" \\xHH ...)";
            return false;
        }
        bytes += static_cast<char>(value);
    }
    return true;
}

// The bytes in double quotes, with escapes for all but printable ASCII.
inline std::string quote_text(std::string_view bytes) {
    std::string text = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\r': text += "\\r"; continue;
            case '\n': text += "\\n"; continue;
            case '\t': text += "\\t"; continue;
            case '\\': text += "\\\\"; continue;
            case '"': text += "\\\""; continue;
            default: break;
        }
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            text += "\\x";
            text += hex_digit(byte >> 4);
            text += hex_digit(byte);
        }
    }
    return text + "\"";
}
