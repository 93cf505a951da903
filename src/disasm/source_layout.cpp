// Fields put in their columns, and the listing's size worked out from them.
#include "disasm/source_layout.h"

#include <algorithm>
#include <string_view>

void put_line(std::string& out, const Layout& layout, const std::string& label,
              const std::string& mnemonic, const std::string& operand,
              const std::string& comment) {
    const size_t start = out.size();
    auto pad_to = [&](size_t column, size_t at_least) {
        const size_t used = out.size() - start;
        out.append(std::max(at_least, column > used ? column - used : 0), ' ');
    };
    out += label;
    if (layout.compact) {
        out += ' ';
        out += mnemonic;
        if (!operand.empty()) out += ' ' + operand;
        if (!comment.empty() && layout.comments) out += "  " + comment;
    } else {
        pad_to(8, 1);
        out += mnemonic;
        if (!operand.empty() || !comment.empty()) pad_to(13, 1);
        out += operand;
        if (!comment.empty()) {
            pad_to(27, 2);
            out += comment;
        }
    }
    out += "\r\n";
}

uint32_t listing_bound(const std::string& source) {
    uint32_t bytes = 0;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find("\r\n", start);
        if (end == std::string::npos) end = source.size();
        const std::string_view line(source.data() + start, end - start);
        start = end + 2;
        size_t rest = line.size();
        uint32_t prefix = 12;
        if (line.empty() || line[0] != '*') {
            size_t k = 0;
            while (k < line.size() && line[k] != ' ') ++k;  // label
            while (k < line.size() && line[k] == ' ') ++k;
            while (k < line.size() && line[k] != ' ') ++k;  // mnemonic
            while (k < line.size() && line[k] == ' ') ++k;
            rest = line.size() - k;
            prefix = 26;
        }
        const uint32_t room = 79 - prefix;
        const auto continuations = static_cast<uint32_t>(rest > room ? (rest - 1) / room : 0);
        bytes += prefix + static_cast<uint32_t>(rest) + 2 + continuations * (prefix + 2);
    }
    return bytes;
}

