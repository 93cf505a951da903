// The text-store primitives over a full source store of 80000 bytes.
#include <benchmark/benchmark.h>

#include "core/text_store.h"

namespace {

// 80000 bytes of 20-character lines ended by CR LF.
void fill_source() {
    set_text_length(source_buffer, source_capacity);
    TextPos pos = text_start();
    for (uint32_t k = 0; k < source_capacity; ++k) {
        const uint32_t column = k % 22;
        *byte_ptr(source_buffer, pos) = column == 20 ? '\r' : column == 21 ? '\n' : 'A';
        step_forward(pos);
    }
}

void count_lines_80000(benchmark::State& state) {
    fill_source();
    for (auto _ : state) benchmark::DoNotOptimize(count_lines(source_buffer));
}
BENCHMARK(count_lines_80000);

void skip_lines_forward_to_end(benchmark::State& state) {
    fill_source();
    for (auto _ : state) {
        TextPos pos = text_start();
        skip_lines_forward(source_buffer, pos, 1000000);
        benchmark::DoNotOptimize(pos);
    }
}
BENCHMARK(skip_lines_forward_to_end);

void skip_lines_back_to_start(benchmark::State& state) {
    fill_source();
    for (auto _ : state) {
        TextPos pos = pos_from_index(source_capacity - 22 * 10);
        skip_lines_back(source_buffer, pos, 1000000);
        benchmark::DoNotOptimize(pos);
    }
}
BENCHMARK(skip_lines_back_to_start);

void move_bytes_down_70000(benchmark::State& state) {
    fill_source();
    for (auto _ : state) {
        move_bytes_down(source_buffer, pos_from_index(10000), pos_from_index(9000), 70000);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(move_bytes_down_70000);

void move_bytes_up_70000(benchmark::State& state) {
    fill_source();
    for (auto _ : state) {
        move_bytes_up(source_buffer, pos_from_index(78999), pos_from_index(79999), 70000);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(move_bytes_up_70000);

}  // namespace
