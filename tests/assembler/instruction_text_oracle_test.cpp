// The one written form of an instruction read by an independent assembler:
// every opcode with operand bytes drawn at random, written by the formatter
// the disassembler and the trace share, its text put into sdas6808's
// syntax, and sdas6808's bytes compared with the bytes the text was made
// from. (The round trip of the disassembler goes through this system's own
// assembler; this shows the texts mean those bytes to another one too.)
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "formats/instruction_text.h"
#include "oracle_support.h"

namespace {

std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value & 0xFFFF);
    return text;
}

std::string dot_offset(int offset) {
    return offset < 0 ? ".-" + std::to_string(-offset) : ".+" + std::to_string(offset);
}

// The number of a "$hhhh" or "<$hh" word of the text.
uint32_t number_in(const std::string& word) {
    return static_cast<uint32_t>(std::stoul(word.substr(word.find('$') + 1), nullptr, 16));
}

// The formatter's text in sdas6808's syntax, read from the text itself (the
// operand form from the opcode), for an instruction at `pc`.
std::string in_sdas_syntax(const std::string& text, uint8_t opcode, uint16_t pc) {
    const size_t blank = text.find(' ');
    std::string mnemonic = text.substr(0, blank);
    for (char& c : mnemonic) c = static_cast<char>(c - 'A' + 'a');
    const std::string operand = blank == std::string::npos ? "" : text.substr(blank + 1);
    const size_t comma = operand.find(',');
    const std::string first = operand.substr(0, comma);
    const auto relative = [&](const std::string& word) {
        return dot_offset(static_cast<int>(number_in(word)) - pc);
    };
    switch (opcode_forms[opcode].form) {
        case mc6805::AddressingMode::none:
            return ".db 0x" + hex(number_in(operand), 2);
        case mc6805::AddressingMode::immediate:
            return mnemonic + " #0x" + hex(number_in(operand), 2);
        case mc6805::AddressingMode::direct:
            return mnemonic + " *0x" + hex(number_in(operand), 2);
        case mc6805::AddressingMode::extended:
            return mnemonic + " 0x" + hex(number_in(operand), 4);
        case mc6805::AddressingMode::indexed16: {
            // sdas6808 takes a constant offset below 0x100 as 8-bit; an
            // offset from the label "zero" at 0 keeps the 16-bit form.
            const uint32_t value = number_in(first);
            return mnemonic + " " + (value < 0x100 ? "zero+0x" + hex(value, 2) : "0x" + hex(value, 4)) +
                   ",x";
        }
        case mc6805::AddressingMode::indexed8:
            return mnemonic + " *0x" + hex(number_in(first), 2) + ",x";
        case mc6805::AddressingMode::indexed0:
            return mnemonic + " ,x";
        case mc6805::AddressingMode::inherent:
            return mnemonic;
        case mc6805::AddressingMode::relative:
            return mnemonic + " " + relative(operand);
        case mc6805::AddressingMode::bit_set_clear:
        case mc6805::AddressingMode::bit_test_branch: {
            const size_t second = operand.find(',', comma + 1);
            std::string result = mnemonic + " #" + first + ",*0x" +
                                 hex(number_in(operand.substr(comma + 1, second - comma - 1)), 2);
            if (second != std::string::npos) result += "," + relative(operand.substr(second + 1));
            return result;
        }
    }
    return "";
}

TEST(InstructionTextOracle, EveryOpcodeMeansItsBytesToSdas6808) {
    ASSERT_EQ(missing_oracle_tools(), "");
    ScratchDir dir;
    std::mt19937 random(6809);
    const InstructionTextOptions options{0xFFFF, {nullptr, nullptr}};
    constexpr uint32_t first_slot = 0x100;  // room for branches backwards
    std::string source = "\t.area CODE (ABS)\n\t.org 0\nzero:\n";
    std::vector<std::vector<uint8_t>> expected;
    std::vector<std::string> texts;
    for (int round = 0; round < 4; ++round) {
        for (int opcode = 0; opcode < 256; ++opcode) {
            const auto pc = static_cast<uint16_t>(first_slot + 4 * expected.size());
            if (pc + 4 > 0x780) break;
            const uint8_t bytes[3] = {static_cast<uint8_t>(opcode), static_cast<uint8_t>(random()),
                                      static_cast<uint8_t>(random())};
            char text[instruction_text_capacity];
            const std::string words(text, format_instruction(bytes, pc, options, text));
            source += "\t.org 0x" + hex(pc, 4) + "\n\t" +
                      in_sdas_syntax(words, bytes[0], pc) + "\n";
            expected.emplace_back(bytes, bytes + opcode_forms[size_t(opcode)].length);
            texts.push_back(words);
        }
    }
    const OracleResult theirs = sdas6808_assemble(dir, source);
    ASSERT_EQ(theirs.assembled.status, 0) << theirs.assembled.errors;
    for (size_t i = 0; i < expected.size(); ++i) {
        const uint32_t pc = first_slot + 4 * static_cast<uint32_t>(i);
        std::vector<uint8_t> got;
        for (uint32_t a = pc; a < pc + 4; ++a) {
            const auto found = theirs.image.find(a);
            if (found != theirs.image.end()) got.push_back(found->second);
        }
        EXPECT_EQ(got, expected[i]) << texts[i] << " at " << hex(pc, 4);
    }
}

}  // namespace
