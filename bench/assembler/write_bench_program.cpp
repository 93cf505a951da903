// Writes the benchmark program of the given size in both syntaxes:
// DIR/bench.src (this system's) and DIR/bench.s (sdas6808's), for the
// side-by-side runs of against_sdas6808.sh.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bench_program.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: write_bench_program BYTES DIR\n";
        return 2;
    }
    const BenchProgram program = make_bench_program(std::strtoul(argv[1], nullptr, 10));
    const std::string dir = argv[2];
    std::ofstream ours(dir + "/bench.src", std::ios::binary);
    std::ofstream theirs(dir + "/bench.s", std::ios::binary);
    ours << program.ours;
    theirs << program.theirs;
    ours.close();
    theirs.close();
    return ours && theirs ? 0 : 1;
}
