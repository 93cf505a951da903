// What watching a run costs: the same program run by run_program as
// `quillmor-unit run` runs it, unwatched (cpu_run at full speed), with a
// value change dump (into /dev/null, file:0, and into a file in the
// temporary folder, file:1), and with a profile. The programs toggle port A
// every few hundred cycles, from a delay loop of DECX and BNE (program:0,
// the dearest for a watcher: the cheapest instructions) or from a loop over
// RAM (program:1), with the timer counting through its /128 prescaler (a
// change of TDR every 128 cycles): timer:128. With
// timer:1 the timer counts every cycle, as after a reset, so that the dump
// has a change of TDR at every instruction: the dearest case; with timer:0
// it stands still, and only port A changes. The dump shows its default
// signals (all:0), which leave the counter out, or every signal (all:1).
// The world around the chip: a stimulus that connects PA0 to PC0 (world:0;
// the board is looked at after every instruction and PC0 follows each
// toggle), a serial line's receiver on PA0 (world:1), or both (world:2).
// The cost of a watcher is its instructions/s against unwatched's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chip/chip.h"
#include "chip/stimulus.h"
#include "firmware_test/profile.h"
#include "firmware_test/run_stops.h"
#include "firmware_test/uart_decoder.h"
#include "firmware_test/vcd_writer.h"

using namespace sim;

namespace {

constexpr uint64_t instructions = 2'000'000;

// 100 LDA #$FF; STA <DDRA; LDA #TCR; STA <TCR, then
// program:0  108 loop: LDX #50; 10A delay: DECX; BNE delay; COM <PORTA; BRA loop
//            (a toggle every 412 cycles, 102 instructions)
// program:1  108 loop: LDX #20; 10A body: LDA <$40,X; ADD #3; STA <$40,X;
//            INC <$30; DECX; BNE body; COM <PORTA; BRA loop
//            (a toggle every 550 cycles, 123 instructions)
Cpu prepared_cpu(uint8_t timer_control_value, int64_t program) {
    const uint8_t start[] = {0xA6, 0xFF, 0xB7, 0x04, 0xA6, timer_control_value, 0xB7, 0x09};
    const uint8_t delay[] = {0xAE, 0x32, 0x5A, 0x26, 0xFD, 0x33, 0x00, 0x20, 0xF7};
    const uint8_t mixed[] = {0xAE, 0x14, 0xE6, 0x40, 0xAB, 0x03, 0xE7, 0x40, 0x3C,
                             0x30, 0x5A, 0x26, 0xF5, 0x33, 0x00, 0x20, 0xEF};
    Cpu cpu;
    cpu_power_on(cpu);
    for (uint32_t k = 0; k < sizeof start; ++k) cpu_store_by_unit(cpu, 0x100 + k, start[k]);
    const uint8_t* loop = program == 0 ? delay : mixed;
    const uint32_t length = program == 0 ? sizeof delay : sizeof mixed;
    for (uint32_t k = 0; k < length; ++k) cpu_store_by_unit(cpu, 0x108 + k, loop[k]);
    cpu.pc = 0x100;
    return cpu;
}

// Masked, and /1, /128, or (0) standing still (TIN set, TIE clear).
uint8_t timer_control_of(int64_t prescale) {
    return prescale == 1 ? 0x40 : prescale == 0 ? 0x60 : 0x47;
}

void write_to_file(void* context, const char* text, size_t length) {
    std::fwrite(text, 1, length, static_cast<std::FILE*>(context));
}

std::string output_path(int64_t to_file) {
    if (to_file == 0) return "/dev/null";
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
           "/quillmor-watch-bench.vcd";
}

void set_rate(benchmark::State& state, uint64_t steps) {
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

const RunPlan plan{instructions, UINT64_MAX, -1, false, nullptr};

void unwatched(benchmark::State& state) {
    const Cpu prepared = prepared_cpu(timer_control_of(state.range(0)), state.range(1));
    uint64_t steps = 0;
    for (auto _ : state) {
        static Cpu cpu;
        cpu = prepared;
        run_program(cpu, plan, {nullptr, nullptr, nullptr});
        benchmark::DoNotOptimize(cpu.a);
        steps += cpu.steps;
    }
    set_rate(state, steps);
}

void value_change_dump(benchmark::State& state) {
    const Cpu prepared = prepared_cpu(timer_control_of(state.range(0)), state.range(1));
    const std::string path = output_path(state.range(2));
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) std::abort();
    static VcdWriter vcd;
    // The default signals, or (all:1) every one but the program counter.
    std::string error;
    uint64_t signals = vcd_default_signals();
    if (state.range(3) != 0) vcd_select("DEFAULT,PORT*,DDR*,TDR", signals, error);
    uint64_t steps = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        std::rewind(file);
        static Cpu cpu;
        cpu = prepared;
        vcd_start(vcd, cpu, default_crystal_hz, {signals}, {write_to_file, file});
        run_program(cpu, plan, {nullptr, &vcd, nullptr});
        vcd_finish(vcd, cpu);
        std::fflush(file);
        bytes = static_cast<size_t>(std::ftell(file));
        steps += cpu.steps;
    }
    std::fclose(file);
    if (state.range(2) != 0) std::remove(path.c_str());
    set_rate(state, steps);
    state.counters["dump bytes"] = static_cast<double>(bytes);
}

void profile(benchmark::State& state) {
    const Cpu prepared = prepared_cpu(timer_control_of(state.range(0)), state.range(1));
    static Profile counts;
    uint64_t steps = 0;
    for (auto _ : state) {
        static Cpu cpu;
        cpu = prepared;
        counts = Profile{};
        run_program(cpu, plan, {nullptr, nullptr, &counts});
        benchmark::DoNotOptimize(counts.count[0x108]);
        steps += cpu.steps;
    }
    set_rate(state, steps);
}

void world(benchmark::State& state) {
    const Cpu prepared = prepared_cpu(timer_control_of(state.range(0)), state.range(1));
    static Stimulus wires;
    StimulusError error{};
    if (!parse_stimulus("0 CONNECT PA0 PC0\n", default_crystal_hz, wires, error)) std::abort();
    const bool wired = state.range(2) != 1;
    const bool decoded = state.range(2) != 0;
    static UartDecoder uart;
    uint64_t steps = 0;
    for (auto _ : state) {
        static Cpu cpu;
        cpu = prepared;
        stimulus_restart(wires, cpu.cycles);
        uart_start(uart, cpu, 0, 0, 1200, 1'000'000);
        const RunPlan world_plan{instructions, UINT64_MAX, -1, false, wired ? &wires : nullptr};
        run_program(cpu, world_plan, {nullptr, nullptr, nullptr, nullptr, decoded ? &uart : nullptr});
        benchmark::DoNotOptimize(cpu.a);
        steps += cpu.steps;
    }
    set_rate(state, steps);
}

BENCHMARK(unwatched)
    ->ArgsProduct({{128, 1, 0}, {0, 1}})
    ->ArgNames({"timer", "program"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(value_change_dump)
    ->ArgsProduct({{128, 1, 0}, {0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"timer", "program", "file", "all"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(profile)
    ->ArgsProduct({{128, 1}, {0, 1}})
    ->ArgNames({"timer", "program"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK(world)
    ->ArgsProduct({{128, 1}, {0, 1}, {0, 1, 2}})
    ->ArgNames({"timer", "program", "world"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
