#include "bench_program.h"

#include <cstdio>
#include <iterator>

#include "core/text_store.h"

namespace {

struct Statement {
    const char* ours;  // operand "%s" is the previous label
    const char* theirs;
    int size;
};

const Statement statement_mix[] = {
    {"LDA   #$12", "lda #0x12", 2},
    {"STA   <$40", "sta *0x40", 2},
    {"LDA   $0123,X", "lda 0x0123,x", 3},
    {"ADD   <$05,X", "add *0x05,x", 2},
    {"INCA", "inca", 1},
    {"BSET  3,$41", "bset #3,*0x41", 2},
    {"BRCLR 2,$41,%s", "brclr #2,*0x41,%s", 3},
    {"JSR   $0700", "jsr 0x0700", 3},
    {"BNE   %s", "bne %s", 2},
    {"STX   ,X", "stx ,x", 1},
};

constexpr int code_start = 0x080;
constexpr int code_end = 0x800;  // one past the last usable address

std::string format(const char* pattern, const std::string& label) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, label.c_str());
    return text;
}

}  // namespace

BenchProgram make_bench_program(size_t bytes) {
    const std::string end_line = " END\r\n";
    // Room for one more statement, its comment line and the end.
    constexpr size_t statement_room = 2 * 72;
    BenchProgram program;
    program.ours = "* benchmark program\r\n ORG   $80\r\n";
    program.theirs = "\t.area CODE (ABS)\n\t.org 0x80\n";
    std::string label = "L0";
    int location = code_start;
    for (int line = 0;
         location < code_end && program.ours.size() + statement_room + end_line.size() <= bytes;
         ++line) {
        const Statement& s = statement_mix[line % std::size(statement_mix)];
        bool fits = location + s.size <= code_end;
        std::string ours = fits ? format(s.ours, label) : "NOP";
        std::string theirs = fits ? format(s.theirs, label) : "nop";
        location += fits ? s.size : 1;
        std::string field = "        ";
        if (line % 4 == 0) {
            label = "L" + std::to_string(line / 4);
            field = label + std::string(8 - label.size(), ' ');
            program.theirs += label + ":\n";
        }
        program.ours += field + ours + "   statement " + std::to_string(line) + "\r\n";
        program.theirs += "\t" + theirs + "\t; statement " + std::to_string(line) + "\n";
        if (line % 2 == 1) {
            std::string comment = "* comment line after statement " + std::to_string(line) + " ";
            comment += std::string(66 - comment.size(), '-');
            program.ours += comment + "\r\n";
            program.theirs += ";" + comment.substr(1) + "\n";
        }
    }
    // Full comment lines of 68 bytes, then one that takes the rest (at least
    // "*" CR LF) so that the source ends at exactly `bytes`.
    for (size_t room; (room = bytes - end_line.size() - program.ours.size()) > 0;) {
        size_t length = room >= 68 + 3 ? 68 : room;
        std::string comment = "*" + std::string(length - 3, '=');
        program.ours += comment + "\r\n";
        program.theirs += ";" + comment.substr(1) + "\n";
    }
    program.ours += end_line;
    return program;
}

BenchProgram make_bench_program() {
    return make_bench_program(source_capacity);
}
