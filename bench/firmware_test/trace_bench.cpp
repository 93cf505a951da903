// What `quillmor-unit run --trace` costs: a run of a mixed program without
// a trace (untraced_run), the traced run's own loop of single steps without
// lines (stepped_run), the traced run as --trace makes it (traced_run), and the same lines, made
// in advance, written in the same blocks (written_lines). Each output row is
// done into /dev/null (file:0, the write at its cheapest) and into a file in
// the temporary folder (file:1, a user's `> trace.txt`). Making the lines
// costs traced_run/file:0 - stepped_run per line; tracing costs no more than
// writing its lines when that is at most written_lines/file:1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chip/chip.h"
#include "firmware_test/run_stops.h"
#include "firmware_test/trace.h"

using namespace sim;

namespace {

constexpr uint64_t instructions = 200'000;

// Loads, stores, arithmetic, bit forms, a subroutine and branches, round
// and round: 0x100 .. 0x11F, subroutine at 0x130.
const uint8_t loop_code[] = {
    0xAE, 0x10,        // 100 LDX #$10
    0xF6,              // 102 LDA ,X
    0xBB, 0x20,        // 103 ADD <$20
    0xE7, 0x01,        // 105 STA <$01,X
    0x3C, 0x21,        // 107 INC <$21
    0x48,              // 109 LSLA
    0x14, 0x22,        // 10A BSET 2,$22
    0x05, 0x22, 0x01,  // 10C BRCLR 2,$22,$0111
    0x9D,              // 10F NOP
    0x9D,              // 110 NOP
    0xCD, 0x01, 0x30,  // 111 JSR $0130
    0xD6, 0x00, 0x30,  // 114 LDA $0030,X
    0xA1, 0x40,        // 117 CMP #$40
    0x22, 0x01,        // 119 BHI $011C
    0x4C,              // 11B INCA
    0x97,              // 11C TAX
    0xCC, 0x01, 0x00,  // 11D JMP $0100
};
const uint8_t subroutine_code[] = {0x5C, 0xE6, 0x02, 0x81};  // INCX; LDA <$02,X; RTS

Cpu prepared_cpu() {
    Cpu cpu;
    cpu_power_on(cpu);
    for (size_t k = 0; k < sizeof loop_code; ++k) cpu.memory[0x100 + k] = loop_code[k];
    for (size_t k = 0; k < sizeof subroutine_code; ++k) {
        cpu.memory[0x130 + k] = subroutine_code[k];
    }
    cpu.pc = 0x100;
    cpu.cc = 0xE8;
    return cpu;
}

void write_to_file(void* context, const char* text, size_t length) {
    std::fwrite(text, 1, length, static_cast<std::FILE*>(context));
}

void collect(void* context, const char* text, size_t length) {
    static_cast<std::string*>(context)->append(text, length);
}

std::string sink_path(int64_t to_file) {
    if (to_file == 0) return "/dev/null";
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
           "/quillmor-trace-bench.txt";
}

// One open output for a whole benchmark, rewound before each run.
struct Output {
    std::string path;
    std::FILE* file;
    explicit Output(int64_t to_file)
        : path(sink_path(to_file)), file(std::fopen(path.c_str(), "w")) {
        if (file == nullptr) std::abort();
    }
    ~Output() {
        std::fclose(file);
        if (path != "/dev/null") std::remove(path.c_str());
    }
    void rewind() {
        std::fflush(file);
        std::rewind(file);
    }
};

void set_counters(benchmark::State& state, uint64_t lines, uint64_t bytes) {
    state.counters["ns/line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void untraced_run(benchmark::State& state) {
    const Cpu prepared = prepared_cpu();
    uint64_t lines = 0;
    for (auto _ : state) {
        Cpu cpu = prepared;
        cpu_run(cpu, {instructions, UINT64_MAX, nullptr, 0, -1});
        benchmark::DoNotOptimize(cpu.a);
        lines += cpu.steps;
    }
    set_counters(state, lines, 0);
}

// The loop of the traced run without its lines: one cpu_step at a time.
void stepped_run(benchmark::State& state) {
    const Cpu prepared = prepared_cpu();
    uint64_t lines = 0;
    for (auto _ : state) {
        Cpu cpu = prepared;
        while (cpu.steps < instructions) cpu_step(cpu);
        benchmark::DoNotOptimize(cpu.a);
        lines += cpu.steps;
    }
    set_counters(state, lines, 0);
}

// The trace of one run, collected in memory.
std::string trace_text() {
    Cpu cpu = prepared_cpu();
    std::string text;
    const TraceSink sink{collect, &text};
    run_program(cpu, {instructions, UINT64_MAX, -1, false, nullptr}, {&sink, nullptr, nullptr});
    return text;
}

void traced_run(benchmark::State& state) {
    const Cpu prepared = prepared_cpu();
    const size_t bytes_per_run = trace_text().size();
    Output output(state.range(0));
    const TraceSink sink{write_to_file, output.file};
    uint64_t lines = 0;
    for (auto _ : state) {
        output.rewind();
        Cpu cpu = prepared;
        run_program(cpu, {instructions, UINT64_MAX, -1, false, nullptr}, {&sink, nullptr, nullptr});
        lines += cpu.steps;
    }
    set_counters(state, lines, bytes_per_run * state.iterations());
}

// The traced run's own lines, written in the blocks the traced run writes.
void written_lines(benchmark::State& state) {
    const std::string text = trace_text();
    constexpr size_t block = 1 << 16;
    Output output(state.range(0));
    uint64_t lines = 0;
    for (auto _ : state) {
        output.rewind();
        for (size_t at = 0; at < text.size(); at += block) {
            const size_t length = text.size() - at < block ? text.size() - at : block;
            std::fwrite(text.data() + at, 1, length, output.file);
        }
        lines += instructions;
    }
    set_counters(state, lines, text.size() * state.iterations());
}

BENCHMARK(untraced_run)->Unit(benchmark::kMillisecond);
BENCHMARK(stepped_run)->Unit(benchmark::kMillisecond);
BENCHMARK(traced_run)->Arg(0)->Arg(1)->ArgName("file")->Unit(benchmark::kMillisecond);
BENCHMARK(written_lines)->Arg(0)->Arg(1)->ArgName("file")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
