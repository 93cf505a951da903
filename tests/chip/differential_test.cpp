// Differential runs: random programs, assembled by sdas6808, run by
// quillmor-unit and by shc08 (the HC08, which executes the 6805 instructions
// with the same encodings). A, X, the H I N Z C flags, the RAM 0x10-0x5F,
// the final PC and the number of instructions must agree.
//
// Left out by design (the two differ there): the HC08's V flag (CC bit 7),
// SP and the stack bytes (its stack is 16-bit from 0x00FF), cycle counts,
// the timer and the interrupt pin, stores with a 16-bit offset that wraps
// past 0xFFFF, writes outside RAM, and RSP or nested calls that would let
// the two stacks part.
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "random_programs.h"
#include "tool_support.h"

namespace unit_test {
namespace {

constexpr int data_bytes = data_last - data_first + 1;

struct Result {
    int pc = -1, a = -1, x = -1, flags = -1;
    long long steps = -1;
    std::string stop;
    std::vector<int> ram;
};

int environment_number(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

std::string program_name(int index) {
    return "p" + std::to_string(index);
}

// After "key" in the text, a hex number (skipping "$" or "0x").
int hex_after(const std::string& text, const std::string& key, size_t from = 0) {
    const size_t at = text.find(key, from);
    if (at == std::string::npos) return -1;
    return static_cast<int>(std::strtol(text.c_str() + at + key.size(), nullptr, 16));
}

// quillmor-unit: the line naming the stop, "PC=700 A=.. X=.. SP=.. CC=..
// CYCLES=n STEPS=n STOP=r" and dump lines "010: hh ...".
Result parse_unit(const std::string& text) {
    Result result;
    result.pc = hex_after(text, "PC=");
    result.a = hex_after(text, " A=");
    result.x = hex_after(text, " X=");
    result.flags = hex_after(text, " CC=") & 0x1F;
    const size_t steps = text.find("STEPS=");
    if (steps != std::string::npos) result.steps = std::atoll(text.c_str() + steps + 6);
    const size_t stop = text.find("STOP=");
    if (stop != std::string::npos)
        result.stop = text.substr(stop + 5, text.find('\n', stop) - stop - 5);
    std::istringstream lines(text.substr(text.find('\n', text.find("PC=")) + 1));
    std::string token;
    while (lines >> token) {
        if (token.back() != ':')
            result.ram.push_back(static_cast<int>(std::strtol(token.c_str(), nullptr, 16)));
    }
    return result;
}

// shc08: two "state" reports (before and after the run), "info registers"
// and a dump of lines "0x0010  hh hh ... (16) text".
Result parse_shc08(const std::string& text) {
    Result result;
    const size_t second_state = text.find("CPU state=", 1);
    result.pc = hex_after(text, "PC= 0x", second_state);
    const size_t first_count = text.find("Inst= ");
    const size_t second_count = text.find("Inst= ", first_count + 1);
    if (first_count != std::string::npos && second_count != std::string::npos) {
        result.steps = std::atoll(text.c_str() + second_count + 6) -
                       std::atoll(text.c_str() + first_count + 6);
    }
    result.flags = hex_after(text, "Flags= $") & 0x1F;
    result.a = hex_after(text, " A= $");
    result.x = hex_after(text, " X= $");
    for (size_t line = text.find("\n0x00"); line != std::string::npos;
         line = text.find("\n0x00", line + 1)) {
        std::istringstream fields(text.substr(line + 1, text.find('\n', line + 1) - line - 1));
        std::string address, byte;
        fields >> address;
        for (int i = 0; i < 16 && fields >> byte; ++i) {
            result.ram.push_back(static_cast<int>(std::strtol(byte.c_str(), nullptr, 16)));
        }
    }
    return result;
}

std::string shc08_commands(int count) {
    std::string commands = "set option analyzer false\nexpression sp_limit=0\n";
    commands += "break " + std::to_string(program_end) + "\n";
    for (int i = 0; i < count; ++i) {
        const std::string report = program_name(i) + ".shc08";
        commands += "fill rom 0 0xffff 0\nfile \"" + program_name(i) + ".ihx\"\n";
        // The first step after start-up only fetches the reset vector.
        if (i == 0) commands += "step\n";
        commands += "pc 0x100\nstate >" + report + "\nrun\nstate >>" + report +
                    "\ninfo registers >>" + report + "\ndump rom 0x10 0x5f 16 >>" + report + "\n";
    }
    return commands + "quit\n";
}

void expect_same(const Result& unit, const Result& hc08, const std::string& name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(unit.stop, "ILLEGAL-OPCODE-42");
    EXPECT_EQ(unit.pc, program_end);
    EXPECT_EQ(hc08.pc, program_end);
    EXPECT_EQ(unit.a, hc08.a) << "A";
    EXPECT_EQ(unit.x, hc08.x) << "X";
    EXPECT_EQ(unit.flags, hc08.flags) << "H I N Z C";
    // shc08 also counts the fetch that meets its breakpoint at the end.
    EXPECT_EQ(unit.steps + 1, hc08.steps) << "instructions";
    ASSERT_EQ(unit.ram.size(), static_cast<size_t>(data_bytes));
    ASSERT_EQ(hc08.ram.size(), static_cast<size_t>(data_bytes));
    for (int i = 0; i < data_bytes; ++i) {
        EXPECT_EQ(unit.ram[i], hc08.ram[i]) << "RAM at " << std::hex << data_first + i;
    }
}

TEST(Differential, RandomProgramsAgreeWithShc08) {
    const std::string assembler = tool_path(QUILLMOR_SDAS6808, "sdas6808");
    const std::string linker = tool_path(QUILLMOR_SDLD6808, "sdld6808");
    const std::string shc08 = tool_path(QUILLMOR_SHC08, "shc08");
    ASSERT_FALSE(assembler.empty() || linker.empty() || shc08.empty());
    const int count = environment_number("QUILLMOR_DIFFERENTIAL_PROGRAMS", 200);
    const int seed = environment_number("QUILLMOR_DIFFERENTIAL_SEED", 6805);
    const std::string folder = make_temp_folder("differential");
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    for (int i = 0; i < count; ++i)
        write_file(folder + "/" + program_name(i) + ".s", random_program(random));
    write_file(folder + "/commands", shc08_commands(count));

    const std::string loop = "for i in $(seq 0 " + std::to_string(count - 1) + "); do ";
    ASSERT_EQ(run_command("cd " + quoted(folder) + " && " + loop + quoted(assembler) +
                          " -o p$i.rel p$i.s && " + quoted(linker) +
                          " -i p$i.ihx p$i.rel >/dev/null || exit 1; done"),
              0)
        << "sdas6808 refused a program in " << folder;
    ASSERT_EQ(run_command("cd " + quoted(folder) + " && " + loop + quoted(QUILLMOR_UNIT_COMMAND) +
                          " run p$i.ihx --dump 010:05F --expect STOP=ILLEGAL-OPCODE-42 >p$i.unit 2>/dev/null || exit 1; done"),
              0);
    ASSERT_EQ(run_command("cd " + quoted(folder) + " && timeout 120 " + quoted(shc08) +
                          " -b <commands >shc08.log 2>&1"),
              0);
    for (int i = 0; i < count; ++i) {
        const std::string name = folder + "/" + program_name(i);
        expect_same(parse_unit(read_file(name + ".unit")), parse_shc08(read_file(name + ".shc08")),
                    name + ".s (seed " + std::to_string(seed) + ")");
        if (HasFailure()) break;  // one program's faults are enough to read
    }
}

}  // namespace
}  // namespace unit_test
