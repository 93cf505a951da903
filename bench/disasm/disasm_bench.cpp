// A whole 2 KB image disassembled and its round trip checked (the source
// assembled in process and compared), beside assembling that same source as
// quillmor-asm does; in process, and as whole quillmor-dis and quillmor-asm
// processes on the same files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "assembler/assembler.h"
#include "assembler/object_records.h"
#include "bench_program.h"
#include "core/products.h"
#include "core/text_store.h"
#include "disasm/disassembler.h"
#include "disasm/round_trip.h"

namespace {

void load_source(const std::string& text) {
    write_text(source_buffer, text_start(), reinterpret_cast<const uint8_t*>(text.data()),
               static_cast<uint32_t>(text.size()));
    set_text_length(source_buffer, static_cast<uint32_t>(text.size()));
}

// The benchmark program, whose code fills 080-7FF, as an image.
MemoryImage bench_image() {
    load_source(make_bench_program().ours);
    assemble_source(source_buffer, "BENCH.SRC", listing_buffer, products, nullptr);
    static ObjectImage object;
    image_from_stream(products.object_buffer, products.object_length, object);
    MemoryImage image;
    for (uint32_t a = 0; a < chip_address_count; ++a) {
        image.bytes[a] = object.bytes[a];
        image.present[a] = object.loaded[a];
    }
    return image;
}

MemoryImage random_image() {
    std::mt19937 random(2048);
    MemoryImage image;
    for (uint32_t a = 0; a < chip_address_count; ++a) {
        image.bytes[a] = static_cast<uint8_t>(random());
        image.present[a] = true;
        image.unprogrammed[a] = image.bytes[a] == 0;
    }
    return image;
}

void disassemble_and_check(benchmark::State& state, const MemoryImage& image) {
    DisassemblyResult result;
    bool checked = false;
    for (auto _ : state) {
        result = disassemble(image, {});
        checked = result.ok && check_round_trip(result.source, result.image).ok;
        benchmark::DoNotOptimize(checked);
    }
    if (!checked) state.SkipWithError("the round trip did not hold");
    state.counters["image_bytes"] = static_cast<double>(present_byte_count(image));
    state.counters["instructions"] = result.instruction_count;
    state.counters["source_bytes"] = static_cast<double>(result.source.size());
}

void BM_DisassembleAndCheckCodeImage(benchmark::State& state) {
    disassemble_and_check(state, bench_image());
}
BENCHMARK(BM_DisassembleAndCheckCodeImage)->Unit(benchmark::kMillisecond);

void BM_DisassembleAndCheckRandomImage(benchmark::State& state) {
    disassemble_and_check(state, random_image());
}
BENCHMARK(BM_DisassembleAndCheckRandomImage)->Unit(benchmark::kMillisecond);

// The assembler alone on the source the disassembler wrote.
void BM_AssembleTheDisassembly(benchmark::State& state) {
    const DisassemblyResult result = disassemble(bench_image(), {});
    load_source(result.source);
    for (auto _ : state) {
        assemble_source(source_buffer, "DIS.SRC", listing_buffer, products, nullptr);
        benchmark::DoNotOptimize(products.object_length);
    }
    state.counters["source_bytes"] = static_cast<double>(result.source.size());
}
BENCHMARK(BM_AssembleTheDisassembly)->Unit(benchmark::kMillisecond);

// Whole processes on files: quillmor-dis on the image's S-records, and
// quillmor-asm on the source it wrote.
struct Files {
    std::filesystem::path dir;
    Files() {
        char pattern[] = "/tmp/quillmor-dis-bench-XXXXXX";
        dir = mkdtemp(pattern);
        const MemoryImage image = bench_image();
        static ObjectImage object;
        for (uint32_t a = 0; a < image_size; ++a) {
            object.loaded[a] = a < chip_address_count && image.present[a];
            object.bytes[a] = a < chip_address_count ? image.bytes[a] : 0;
        }
        std::ofstream(dir / "BENCH.S19", std::ios::binary) << s_records_from_image(object);
        const DisassemblyResult result = disassemble(image, {});
        std::ofstream(dir / "DIS.SRC", std::ios::binary) << result.source;
    }
    ~Files() { std::filesystem::remove_all(dir); }
};

void run_process(benchmark::State& state, const std::string& command) {
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError(command.c_str());
    }
}

void BM_ProcessQuillmorDis(benchmark::State& state) {
    Files files;
    run_process(state, std::string(QUILLMOR_DIS) + " " + (files.dir / "BENCH.S19").string() +
                           " -o " + (files.dir / "OUT.SRC").string() + " --quiet");
}
BENCHMARK(BM_ProcessQuillmorDis)->Unit(benchmark::kMillisecond);

void BM_ProcessQuillmorAsm(benchmark::State& state) {
    Files files;
    run_process(state, std::string(QUILLMOR_ASM) + " " + (files.dir / "DIS.SRC").string() +
                           " --object " + (files.dir / "OUT.OBJ").string() + " --quiet");
}
BENCHMARK(BM_ProcessQuillmorAsm)->Unit(benchmark::kMillisecond);

}  // namespace
