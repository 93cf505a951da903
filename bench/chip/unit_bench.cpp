// Simulated instructions per second without pacing, on a tight loop and on
// a mixed program, for the unit's CPU and for shc08 running the same code.
// The shc08 rows carry the ratio of the two rates.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chip/chip.h"

using namespace sim;

namespace {

constexpr uint16_t start = 0x100;
constexpr uint16_t end = 0x700;  // the byte 0x42 here ends a program

struct Block {
    uint16_t address;
    std::vector<uint8_t> bytes;
};

// 40 x 256 x 256 turns of DECX/BNE: about 5.3 million instructions.
const std::vector<Block> tight_loop = {
    {start,
     {
         0xA6, 0x28,        // 100 LDA #40
         0xB7, 0x51,        // 102 STA <$51
         0x5F,              // 104 outer: CLRX
         0x3F, 0x50,        // 105 CLR <$50
         0x5A,              // 107 inner: DECX
         0x26, 0xFD,        // 108 BNE inner
         0x3A, 0x50,        // 10A DEC <$50
         0x26, 0xF9,        // 10C BNE inner
         0x3A, 0x51,        // 10E DEC <$51
         0x26, 0xF2,        // 110 BNE outer
         0xCC, 0x07, 0x00,  // 112 JMP $700
     }},
    {end, {0x42}},
};

// Loads, stores, arithmetic, bit tests, a subroutine and branches in every
// mode class: 256 x 256 turns of 20 instructions, about 1.3 million.
const std::vector<Block> mixed_program = {
    {start,
     {
         0x3F, 0x5F,        // 100 CLR <$5F
         0x3F, 0x5E,        // 102 outer: CLR <$5E
         0x20, 0x00,        // 104 BRA body
         0xAE, 0x10,        // 106 body: LDX #$10
         0xF6,              // 108 LDA ,X
         0xBB, 0x20,        // 109 ADD <$20
         0xE7, 0x01,        // 10B STA 1,X
         0x3C, 0x21,        // 10D INC <$21
         0x48,              // 10F LSLA
         0x14, 0x22,        // 110 BSET 2,<$22
         0x05, 0x22, 0x01,  // 112 BRCLR 2,<$22,*+4
         0x9D,              // 115 NOP
         0xCD, 0x01, 0x30,  // 116 JSR $130
         0xD6, 0x00, 0x30,  // 119 LDA $0030,X
         0xA1, 0x40,        // 11C CMP #$40
         0x22, 0x01,        // 11E BHI *+3
         0x4C,              // 120 INCA
         0x97,              // 121 TAX
         0x3A, 0x5E,        // 122 DEC <$5E
         0x26, 0xE0,        // 124 BNE body
         0x3A, 0x5F,        // 126 DEC <$5F
         0x26, 0xD8,        // 128 BNE outer
         0xCC, 0x07, 0x00,  // 12A JMP $700
     }},
    {0x130,
     {
         0x5C,        // 130 INCX
         0xE6, 0x02,  // 131 LDA 2,X
         0x81,        // 133 RTS
     }},
    {end, {0x42}},
};

Cpu loaded(const std::vector<Block>& program) {
    Cpu cpu;
    cpu_power_on(cpu);
    for (const Block& block : program) {
        for (size_t i = 0; i < block.bytes.size(); ++i) {
            cpu_store_by_unit(cpu, static_cast<uint32_t>(block.address + i), block.bytes[i]);
        }
    }
    cpu.pc = start;
    return cpu;
}

// Runs the program to its end; returns the instructions executed.
uint64_t run_to_end(Cpu& cpu) {
    cpu_run(cpu, {UINT64_MAX, UINT64_MAX, nullptr, 0, -1});
    if (cpu.pc != end) std::abort();
    return cpu.steps;
}

void unit_cpu(benchmark::State& state, const std::vector<Block>* program) {
    const Cpu prepared = loaded(*program);
    uint64_t instructions = 0;
    for (auto _ : state) {
        Cpu cpu = prepared;
        instructions += run_to_end(cpu);
        benchmark::DoNotOptimize(cpu.a);
    }
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}

// The fastest of three unit runs, in instructions per second.
double unit_rate(const std::vector<Block>& program) {
    const Cpu prepared = loaded(program);
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        Cpu cpu = prepared;
        const auto begin = std::chrono::steady_clock::now();
        const uint64_t instructions = run_to_end(cpu);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        best = std::max(best, static_cast<double>(instructions) / spent.count());
    }
    return best;
}

std::string intel_hex(const std::vector<Block>& program) {
    std::string text;
    char record[64];
    for (const Block& block : program) {
        unsigned sum = static_cast<unsigned>(block.bytes.size()) + (block.address >> 8) +
                       (block.address & 0xFF);
        std::snprintf(record, sizeof record, ":%02X%04X00",
                      static_cast<unsigned>(block.bytes.size()), block.address);
        text += record;
        for (uint8_t byte : block.bytes) {
            std::snprintf(record, sizeof record, "%02X", byte);
            text += record;
            sum += byte;
        }
        std::snprintf(record, sizeof record, "%02X\n", -sum & 0xFF);
        text += record;
    }
    return text + ":00000001FF\n";
}

std::string read_all(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// shc08 runs the program to a breakpoint at its end; the time is the host
// time shc08 reports for the run alone, so its start-up is left out.
void shc08_cpu(benchmark::State& state, const std::vector<Block>* program) {
    const std::string shc08 = QUILLMOR_SHC08;
    if (shc08.empty() || access(shc08.c_str(), X_OK) != 0) {
        state.SkipWithError("shc08 is not installed");
        return;
    }
    char folder[] = "/tmp/unit-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    const std::string base = folder;
    std::ofstream(base + "/program.ihx") << intel_hex(*program);
    std::ofstream(base + "/commands")
        << "set option analyzer false\nexpression sp_limit=0\nfill rom 0 0xffff 0\n"
           "file \"program.ihx\"\nstep\npc 0x100\nbreak 0x700\nrun\nstate >state.txt\nquit\n";
    double seconds = 0;
    double instructions = 0;
    for (auto _ : state) {
        if (std::system(("cd " + base + " && " + shc08 + " -b <commands >log.txt 2>&1").c_str()) !=
            0) {
            state.SkipWithError("shc08 failed");
            return;
        }
        const std::string log = read_all(base + "/log.txt");
        const std::string report = read_all(base + "/state.txt");
        const size_t host = log.find("Host usage: ");
        const size_t count = report.find("Inst= ");
        if (host == std::string::npos || count == std::string::npos) {
            state.SkipWithError("no timing from shc08");
            return;
        }
        seconds = std::atof(log.c_str() + host + 12);
        instructions = std::atof(report.c_str() + count + 6) - 2;  // vector fetch, breakpoint
        state.SetIterationTime(seconds);
    }
    const double shc08_rate = instructions / seconds;
    const double own_rate = unit_rate(*program);
    state.counters["shc08 instructions/s"] = shc08_rate;
    state.counters["unit instructions/s"] = own_rate;
    state.counters["unit/shc08"] = own_rate / shc08_rate;
}

BENCHMARK_CAPTURE(unit_cpu, tight_loop, &tight_loop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(unit_cpu, mixed_program, &mixed_program)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(shc08_cpu, tight_loop, &tight_loop)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(shc08_cpu, mixed_program, &mixed_program)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
