// A benchmark program, written twice: in this system's syntax and in
// sdas6808's. Its code fills 0x080 to 0x7FF or as much of it as `bytes`
// of source allow; comment lines pad this system's source to exactly
// `bytes`.
#pragma once

#include <cstddef>
#include <string>

struct BenchProgram {
    std::string ours;    // CR LF lines, ends with END
    std::string theirs;  // sdas6808 source
};

BenchProgram make_bench_program(size_t bytes);
BenchProgram make_bench_program();  // the largest source
