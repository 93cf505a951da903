// Formatting of the unit's replies.
#include "unit/monitor_text.h"

#include "base/hex.h"

namespace sim {

void append_decimal(std::string& out, uint32_t value, int digits) {
    const std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < digits) out.append(digits - text.size(), '0');
    out += text;
}

void append_register_line(std::string& out, const Cpu& cpu) {
    out += "\r\n[P]=";
    append_hex(out, cpu.pc, 3);
    out += " A=";
    append_hex(out, cpu.a, 2);
    out += " X=";
    append_hex(out, cpu.x, 2);
    out += " C=";
    append_hex(out, cpu.cc, 2);
    out += " S=";
    append_hex(out, cpu.sp, 2);
}

void append_prompt(std::string& out) {
    out += "\r\n:";
}

void append_line(std::string& out, const char* text) {
    out += new_line;
    out += text;
}

}  // namespace sim
