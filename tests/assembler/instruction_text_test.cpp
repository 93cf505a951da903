// The one written form of an instruction is the assembler's own syntax:
// each text, assembled at the instruction's address, gives back its bytes.
// Every opcode of the table, with operand bytes drawn at random, in the
// disassembler's form (16-bit targets, anywhere in the chip's space) and the
// trace's (targets of the 11-bit program counter); and names for addresses
// stand where the numbers stood without changing the bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "assembler_fixture.h"
#include "formats/instruction_text.h"
#include "firmware_test/trace.h"

namespace {

constexpr InstructionTextOptions exact_options{0xFFFF, {nullptr, nullptr}};

std::string text_of(const uint8_t* bytes, uint16_t pc, const InstructionTextOptions& options) {
    char text[instruction_text_capacity];
    return std::string(text, format_instruction(bytes, pc, options, text));
}

// The bytes `source_lines` assemble to after an ORG at `pc`; empty on an error.
std::vector<uint8_t> assembled_at(uint16_t pc, const std::string& source_lines) {
    char origin[16];
    std::snprintf(origin, sizeof origin, " ORG $%03X\n", pc);
    const AssemblyRun run = assemble_text(crlf(std::string(origin) + source_lines + " END\n"));
    if (!run.ok) return {};
    return object_data();
}

TEST(InstructionText, EveryOpcodeAssemblesBackToItsBytesAnywhere) {
    std::mt19937 random(6805);
    for (int opcode = 0; opcode < 256; ++opcode) {
        const OpcodeForm& form = opcode_forms[static_cast<size_t>(opcode)];
        for (int round = 0; round < 8; ++round) {
            // Round 0 at 000 and round 1 at the last place the instruction fits,
            // where a branch's target leaves the chip's space on either side.
            auto pc = static_cast<uint16_t>(random() % (0x801 - form.length));
            if (round == 0) pc = 0;
            if (round == 1) pc = static_cast<uint16_t>(0x800 - form.length);
            const uint8_t bytes[3] = {static_cast<uint8_t>(opcode), static_cast<uint8_t>(random()),
                                      static_cast<uint8_t>(random())};
            const std::string instruction = text_of(bytes, pc, exact_options);
            SCOPED_TRACE(instruction);
            std::vector<uint8_t> expected(bytes, bytes + form.length);
            if (form.form == mc6805::AddressingMode::none) {
                EXPECT_EQ(instruction.substr(0, 4), "FCB ");
            }
            EXPECT_EQ(assembled_at(pc, " " + instruction + "\n"), expected);
        }
    }
}

TEST(InstructionText, TheTraceFormAssemblesBackWhereTargetsStayInTheChip) {
    std::mt19937 random(6808);
    for (int opcode = 0; opcode < 256; ++opcode) {
        const OpcodeForm& form = opcode_forms[static_cast<size_t>(opcode)];
        const auto pc = static_cast<uint16_t>(0x80 + random() % 0x700);
        const uint8_t bytes[3] = {static_cast<uint8_t>(opcode), static_cast<uint8_t>(random()),
                                  static_cast<uint8_t>(random())};
        char text[instruction_text_capacity];
        const std::string instruction(text, sim::instruction_text(bytes, pc, text));
        SCOPED_TRACE(instruction);
        EXPECT_EQ(instruction, text_of(bytes, pc, exact_options));
        EXPECT_EQ(assembled_at(pc, " " + instruction + "\n"),
                  std::vector<uint8_t>(bytes, bytes + form.length));
    }
}

// Names every address "N" followed by its role's letter and its hex digits
// (NT0123, NM0010, NO0005), as EQU lines define them.
const char* role_name(const void*, uint16_t address, AddressRole role) {
    static char name[address_name_capacity + 1];
    const char letter = role == AddressRole::target ? 'T' : role == AddressRole::memory ? 'M' : 'O';
    std::snprintf(name, sizeof name, "N%c%04X", letter, address);
    return name;
}

struct NamedCase {
    std::vector<uint8_t> bytes;
    uint16_t pc;
    const char* text;
};

const NamedCase named_cases[] = {
    {{0xB6, 0x10}, 0x100, "LDA <NM0010"},
    {{0xC7, 0x01, 0x23}, 0x100, "STA NM0123"},
    {{0xBC, 0x90}, 0x100, "JMP <NT0090"},
    {{0xCD, 0x02, 0x00}, 0x100, "JSR NT0200"},
    {{0xD6, 0x01, 0x80}, 0x100, "LDA NO0180,X"},
    {{0xE6, 0x05}, 0x100, "LDA <NO0005,X"},
    {{0xF6}, 0x100, "LDA ,X"},
    {{0xA6, 0x10}, 0x100, "LDA #$10"},
    {{0x26, 0xFE}, 0x100, "BNE NT0100"},
    {{0x20, 0x80}, 0x000, "BRA NTFF82"},
    {{0x16, 0x09}, 0x100, "BSET 3,NM0009"},
    {{0x0F, 0x00, 0xFD}, 0x100, "BRCLR 7,NM0000,NT0100"},
    {{0x9D}, 0x100, "NOP"},
    {{0x42}, 0x100, "FCB $42"},
};

TEST(InstructionText, NamesStandWhereTheNumbersStood) {
    const InstructionTextOptions options{0xFFFF, {role_name, nullptr}};
    for (const NamedCase& c : named_cases) {
        const std::string text = text_of(c.bytes.data(), c.pc, options);
        EXPECT_EQ(text, c.text);
        // Defined by EQU lines, the names assemble to the same bytes.
        std::string equates;
        for (const char* name : {"NM0010", "NM0123", "NT0090", "NT0200", "NO0180", "NO0005",
                                 "NT0100", "NTFF82", "NM0009", "NM0000"}) {
            equates += std::string(name) + " EQU $" + (name + 2) + "\n";
        }
        EXPECT_EQ(assembled_at(c.pc, equates + " " + text + "\n"), c.bytes) << c.text;
    }
}

}  // namespace
