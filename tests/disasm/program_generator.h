// Programs made at random for the disassembler's round trip, with the
// addresses of their instructions worked out as they are written: a main
// routine that calls every routine (JSR in each of its modes, BSR where it
// reaches, an indexed JSR, SWI), routines of instructions in every
// addressing mode with a branch to their RTS, tables of data between the
// routines (FCB, FCC, FDB of routine addresses: a table of jump targets
// behind an indexed JMP), and handlers reached only through the vectors.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>

struct GeneratedProgram {
    std::string source;           // "\n" line ends
    std::set<uint16_t> code;      // the address of every instruction a path reaches
};

// Every row and mode of the instruction table at least once when `every_form`.
GeneratedProgram generate_program(std::mt19937& random, bool every_form);
