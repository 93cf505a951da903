// quillmor-unit: runs a program on the simulated MC68705P3 without the
// full-screen program.
//
//   quillmor-unit run IMAGE [--object] [--pc ADDR] [--steps N]
//                           [--dump START:END] [--irq-pin 0|1] [--trace]
//   quillmor-unit --help | --version
//
// IMAGE is S1-S9 or Intel HEX record text, or with --object an object
// stream. The image is loaded as the unit's L command loads, the CPU reset
// (or started at --pc), and run without pacing for N instructions, or until
// it stops, at most 10 million. Prints the trace (unit/trace.h) when asked,
// then the state line and the dump; exits 0, or 2 with a one-line message on
// a usage or file error.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "base/version.h"
#include "unit/cpu_run.h"
#include "unit/object_loader.h"
#include "unit/record_loader.h"
#include "unit/run_report.h"
#include "unit/trace.h"

using namespace sim;

namespace {

constexpr uint64_t default_step_limit = 10'000'000;
constexpr int exit_failure = 2;
constexpr char usage[] =
    "usage: quillmor-unit run IMAGE [--object] [--pc ADDR] [--steps N] [--dump START:END] "
    "[--irq-pin 0|1]";
constexpr char help_text[] =
    "usage: quillmor-unit run IMAGE [--object] [--pc ADDR] [--steps N] [--dump START:END]\n"
    "                               [--irq-pin 0|1] [--trace]\n"
    "       quillmor-unit --help | --version\n"
    "Loads IMAGE into the simulated MC68705P3 unit, resets it and runs it without\n"
    "pacing, then prints PC=ppp A=aa X=xx SP=ss CC=cc CYCLES=n STEPS=n STOP=reason.\n"
    "IMAGE is S1-S9 or Intel HEX record text.\n"
    "  --object          IMAGE is an object stream\n"
    "  --pc ADDR         start at ADDR (hex) instead of the reset vector\n"
    "  --steps N         stop after N instructions (default: at most 10000000)\n"
    "  --dump START:END  print memory from START to END (hex), 16 bytes a line\n"
    "  --irq-pin 0|1     the level of the interrupt pin (default 1)\n"
    "  --trace           a line for each instruction executed, before the report:\n"
    "                    address, bytes, instruction, registers after it\n"
    "  --help            this text\n"
    "  --version         the name and version\n"
    "STOP is STEPS, LIMIT or ILLEGAL-OPCODE-xx. Exit status: 0 ran, 2 usage or file\n"
    "error.\n";

struct Options {
    std::string image;
    bool object = false;
    int32_t pc = -1;
    bool steps_given = false;
    uint64_t steps = default_step_limit;
    bool dump = false;
    uint16_t dump_first = 0;
    uint16_t dump_last = 0;
    int irq_pin = 1;
    bool trace = false;
};

int fail(const std::string& message) {
    std::cerr << "quillmor-unit: " << message << '\n';
    return exit_failure;
}

// Hex with an optional 0x or $ prefix, at most 0x7FF.
bool parse_address(std::string text, uint16_t& address) {
    if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0) text.erase(0, 2);
    if (!text.empty() && text[0] == '$') text.erase(0, 1);
    if (text.empty() || text.size() > 3) return false;
    if (text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    const unsigned long value = std::stoul(text, nullptr, 16);
    if (value > address_mask) return false;
    address = static_cast<uint16_t>(value);
    return true;
}

bool parse_count(const std::string& text, uint64_t& count) {
    if (text.empty() || text.size() > 19) return false;
    if (text.find_first_not_of("0123456789") != std::string::npos) return false;
    count = std::stoull(text);
    return true;
}

bool parse_dump(const std::string& text, Options& options) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    if (!parse_address(text.substr(0, colon), options.dump_first)) return false;
    if (!parse_address(text.substr(colon + 1), options.dump_last)) return false;
    options.dump = true;
    return options.dump_first <= options.dump_last;
}

// Returns false on a usage error.
bool parse_options(int argc, char** argv, Options& options) {
    if (argc < 3 || std::string(argv[1]) != "run") return false;
    options.image = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--object") {
            options.object = true;
            continue;
        }
        if (option == "--trace") {
            options.trace = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        uint16_t address = 0;
        if (option == "--pc") {
            if (!parse_address(value, address)) return false;
            options.pc = address;
        } else if (option == "--steps") {
            if (!parse_count(value, options.steps)) return false;
            options.steps_given = true;
        } else if (option == "--dump") {
            if (!parse_dump(value, options)) return false;
        } else if (option == "--irq-pin") {
            if (value != "0" && value != "1") return false;
            options.irq_pin = value == "1";
        } else {
            return false;
        }
    }
    return true;
}

bool read_file(const std::string& path, std::string& contents) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream buffer;
    buffer << file.rdbuf();
    contents = buffer.str();
    return !file.bad();
}

LoadCounts load_object_stream(Cpu& cpu, const std::string& stream) {
    ObjectLoader loader;
    object_loader_start(loader);
    for (const char byte : stream) {
        if (object_loader_take(loader, cpu, static_cast<uint8_t>(byte))) break;
    }
    return loader.counts;
}

void write_to_stdout(void*, const char* text, size_t length) {
    std::fwrite(text, 1, length, stdout);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(help_text, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quillmor-unit %s\n", quillmor_version);
            return 0;
        }
    }
    Options options;
    if (!parse_options(argc, argv, options)) return fail(usage);
    std::string contents;
    if (!read_file(options.image, contents)) return fail("cannot read " + options.image);

    static Cpu cpu;
    cpu_power_on(cpu);
    LoadCounts counts{};
    if (options.object) {
        counts = load_object_stream(cpu, contents);
    } else {
        const RecordLoadResult result = load_record_text(cpu, contents);
        if (!result.ok) {
            return fail(options.image + ":" + std::to_string(result.line) + ": " + result.message);
        }
        counts = result.counts;
    }
    if (counts.out_of_range > 0) {
        std::cerr << "quillmor-unit: " << counts.out_of_range
                  << " bytes out of range were not loaded\n";
    }

    cpu_reset(cpu);
    if (options.pc >= 0) cpu.pc = static_cast<uint16_t>(options.pc);
    // The pin starts high at power-on; holding it low is a falling edge.
    cpu_set_irq_pin(cpu, options.irq_pin == 1);

    const RunResult result = options.trace
                                 ? cpu_run_traced(cpu, options.steps, {write_to_stdout, nullptr})
                                 : cpu_run(cpu, {options.steps, UINT64_MAX, nullptr, 0, -1});
    std::fflush(stdout);
    const std::string reason =
        stop_reason_text(result.stop, options.steps_given, cpu_opcode_at_pc(cpu));
    std::cout << state_line(cpu, reason) << '\n';
    if (options.dump) std::cout << dump_lines(cpu, options.dump_first, options.dump_last);
    return 0;
}
