// The instruction texts of the unit's trace are the assembler's own syntax:
// each, assembled at the instruction's address, gives back its bytes. Every
// opcode of the table, with operand bytes drawn at random.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "assembler_fixture.h"
#include "chip/decode_table.h"
#include "firmware_test/trace.h"

namespace {

TEST(TraceText, EveryOpcodeAssemblesBackToItsBytes) {
    std::mt19937 random(6805);
    for (int opcode = 0; opcode < 256; ++opcode) {
        const sim::Mode mode = sim::decode_table[static_cast<size_t>(opcode)].mode;
        if (mode == sim::Mode::none) continue;
        const uint8_t length = sim::instruction_length(mode);
        for (int round = 0; round < 8; ++round) {
            const auto pc = static_cast<uint16_t>(0x80 + random() % 0x700);
            const uint8_t bytes[3] = {static_cast<uint8_t>(opcode), static_cast<uint8_t>(random()),
                                      static_cast<uint8_t>(random())};
            char text[sim::instruction_text_capacity];
            const std::string instruction(text, sim::instruction_text(bytes, pc, text));
            char origin[16];
            std::snprintf(origin, sizeof origin, " ORG $%03X\n", pc);
            const std::string source = crlf(std::string(origin) + " " + instruction + "\n END\n");
            SCOPED_TRACE(source);
            const AssemblyRun run = assemble_text(source);
            ASSERT_TRUE(run.ok) << run.diagnostic_line;
            EXPECT_EQ(object_data(), std::vector<uint8_t>(bytes, bytes + length));
        }
    }
}

}  // namespace
