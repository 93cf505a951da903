// Formatting of quillmor-unit's report.
#include "firmware_test/run_report.h"

#include "unit/monitor_text.h"

namespace sim {

std::string stop_reason_text(RunEnd end, bool steps_given, uint8_t opcode) {
    switch (end) {
        case RunEnd::illegal_opcode: {
            std::string text = "ILLEGAL-OPCODE-";
            append_hex(text, opcode, 2);
            return text;
        }
        case RunEnd::steps:
            return steps_given ? "STEPS" : "LIMIT";
        case RunEnd::cycles:
            return "CYCLES";
        case RunEnd::until:
            return "UNTIL";
        case RunEnd::halt:
            return "HALT";
        case RunEnd::write:
            return "WRITE";
        case RunEnd::exit:
            return "EXIT";
    }
    return "";
}

std::string state_line(const Cpu& cpu, const std::string& reason) {
    std::string line = "PC=";
    append_hex(line, cpu.pc, 3);
    line += " A=";
    append_hex(line, cpu.a, 2);
    line += " X=";
    append_hex(line, cpu.x, 2);
    line += " SP=";
    append_hex(line, cpu.sp, 2);
    line += " CC=";
    append_hex(line, cpu.cc, 2);
    line += " CYCLES=" + std::to_string(cpu.cycles);
    line += " STEPS=" + std::to_string(cpu.steps);
    line += " STOP=" + reason;
    return line;
}

std::string dump_lines(const Cpu& cpu, uint16_t first, uint16_t last) {
    constexpr uint32_t bytes_per_line = 16;
    std::string text;
    for (uint32_t line = first; line <= last; line += bytes_per_line) {
        append_hex(text, line, 3);
        text += ':';
        for (uint32_t address = line; address <= last && address < line + bytes_per_line;
             ++address) {
            text += ' ';
            append_hex(text, cpu_read(cpu, address), 2);
        }
        text += '\n';
    }
    return text;
}

}  // namespace sim
