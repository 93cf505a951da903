// Assembling the 80000-byte benchmark program: in process (both passes,
// listing and object), and as a whole quillmor-asm process side by side with
// sdas6808 on the same program, reported as a ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assembler/assembler.h"
#include "bench_program.h"
#include "core/products.h"
#include "core/text_store.h"

extern char** environ;

namespace {

void load_program(const std::string& text) {
    for (uint32_t i = 0; i < text.size(); ++i) {
        *byte_ptr(source_buffer, pos_from_index(i)) = static_cast<uint8_t>(text[i]);
    }
    set_text_length(source_buffer, static_cast<uint32_t>(text.size()));
}

void BM_AssembleInProcess(benchmark::State& state) {
    BenchProgram program = make_bench_program();
    load_program(program.ours);
    AssemblyResult result;
    for (auto _ : state) {
        result = assemble_source(source_buffer, "BENCH.SRC", listing_buffer, products, nullptr);
        benchmark::DoNotOptimize(products.object_length);
    }
    if (result.error_mark.error_flag) state.SkipWithError("the benchmark program did not assemble");
    state.counters["source_bytes"] = static_cast<double>(source_buffer.length);
    state.counters["listing_bytes"] = static_cast<double>(listing_buffer.length);
    state.counters["object_bytes"] = products.object_data_byte_count;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * source_buffer.length);
}
BENCHMARK(BM_AssembleInProcess)->Unit(benchmark::kMicrosecond);

// Runs a program with its output sent to /dev/null; returns its exit status.
int run_quietly(const std::vector<std::string>& arguments, const std::string& directory) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string old_directory = std::filesystem::current_path().string();
    std::filesystem::current_path(directory);
    pid_t pid;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    std::filesystem::current_path(old_directory);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double seconds_of(const std::vector<std::string>& arguments, const std::string& directory,
                  bool& failed) {
    auto start = std::chrono::steady_clock::now();
    failed |= run_quietly(arguments, directory) != 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ProcessAgainstSdas6808(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "quillmor-asm-bench").string();
    std::filesystem::create_directories(dir);
    BenchProgram program = make_bench_program();
    std::ofstream(dir + "/bench.src", std::ios::binary) << program.ours;
    std::ofstream(dir + "/bench.s", std::ios::binary) << program.theirs;
    const std::vector<std::string> ours = {QUILLMOR_ASM, "--quiet",  "bench.src", "--listing",
                                           "bench.asm",  "--object", "bench.obj"};
    const std::vector<std::string> theirs = {QUILLMOR_SDAS6808, "-l", "-o", "bench.s"};
    double ours_total = 0, theirs_total = 0;
    bool failed = false;
    for (auto _ : state) {
        ours_total += seconds_of(ours, dir, failed);
        theirs_total += seconds_of(theirs, dir, failed);
    }
    if (failed) state.SkipWithError("an assembler failed on the benchmark program");
    double runs = static_cast<double>(state.iterations());
    state.counters["quillmor_asm_ms"] = 1000 * ours_total / runs;
    state.counters["sdas6808_ms"] = 1000 * theirs_total / runs;
    state.counters["sdas6808_over_quillmor_asm"] = theirs_total / ours_total;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessAgainstSdas6808)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
