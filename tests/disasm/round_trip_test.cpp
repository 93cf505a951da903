// The disassembler's guarantee: what it writes assembles back to exactly
// the image's bytes at exactly their addresses. On every example, on
// generated programs (every instruction in every addressing mode, data
// between routines, tables of jump targets), and on random images, which are
// mostly data and illegal opcodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/text_store.h"
#include "disasm/code_finder.h"
#include "disasm/source_layout.h"
#include "disasm_support.h"
#include "formats/instruction_text.h"
#include "program_generator.h"

namespace {

void expect_round_trip(const MemoryImage& image, const std::string& what,
                       const DisassemblyOptions& options = {}) {
    const Trip trip = disassemble_and_check(image, options);
    ASSERT_TRUE(trip.result.ok) << what << ": " << trip.result.message;
    EXPECT_TRUE(trip.checked) << what << ": " << trip.check_message << "\n" << trip.result.source;
    EXPECT_LE(trip.result.source.size(), load_limit) << what;
    // The figure the disassembler gives is the stream the assembler made,
    // and the listing it allows for is at least the listing ASSEMBLE writes.
    EXPECT_EQ(trip.result.object_stream_bytes, trip.object_length) << what;
    ASSERT_TRUE(assemble_to_image(trip.result.source).ok);
    EXPECT_GE(listing_bound(trip.result.source), listing_buffer.length) << what;
    EXPECT_LE(listing_bound(trip.result.source), listing_buffer.length + listing_buffer.length / 8)
        << what;
}

TEST(RoundTrip, EveryExampleComesBackExactly) {
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLMOR_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".SRC") continue;
        const AssembledImage assembled = assemble_to_image(read_whole_file(entry.path().string()));
        ASSERT_TRUE(assembled.ok) << entry.path() << ": " << assembled.error;
        expect_round_trip(assembled.image, entry.path().filename().string());
        ++examples;
    }
    EXPECT_GT(examples, 0);
}

TEST(RoundTrip, EveryInstructionInEveryModeComesBackAsCode) {
    std::mt19937 random(68705);
    const GeneratedProgram program = generate_program(random, true);
    const AssembledImage assembled = assemble_to_image(crlf_text(program.source));
    ASSERT_TRUE(assembled.ok) << assembled.error << "\n" << program.source;
    const Trip trip = disassemble_and_check(assembled.image);
    ASSERT_TRUE(trip.result.ok) << trip.result.message;
    EXPECT_TRUE(trip.checked) << trip.check_message;
    EXPECT_EQ(instruction_line_addresses(trip.result.source), program.code) << trip.result.source;
    // Every opcode of the instruction set stands on a line as an instruction.
    std::set<uint8_t> opcodes;
    for (const uint16_t address : program.code) opcodes.insert(assembled.image.bytes[address]);
    for (int opcode = 0; opcode < 256; ++opcode) {
        if (opcode_forms[size_t(opcode)].form == mc6805::AddressingMode::none) continue;
        EXPECT_EQ(opcodes.count(uint8_t(opcode)), 1u) << "opcode " << opcode;
    }
}

TEST(RoundTrip, GeneratedProgramsComeBackWithTheirCodeFound) {
    std::mt19937 random(6805);
    for (int round = 0; round < 60; ++round) {
        const GeneratedProgram program = generate_program(random, false);
        const AssembledImage assembled = assemble_to_image(crlf_text(program.source));
        ASSERT_TRUE(assembled.ok) << assembled.error << "\n" << program.source;
        const Trip trip = disassemble_and_check(assembled.image);
        ASSERT_TRUE(trip.result.ok) << trip.result.message;
        EXPECT_TRUE(trip.checked) << trip.check_message << "\n" << trip.result.source;
        EXPECT_EQ(instruction_line_addresses(trip.result.source), program.code)
            << program.source << "\n" << trip.result.source;
    }
}

MemoryImage random_image(std::mt19937& random, int present_percent, bool zeros) {
    MemoryImage image;
    for (uint32_t a = 0; a < chip_address_count; ++a) {
        image.bytes[a] = static_cast<uint8_t>(random());
        image.present[a] = int(random() % 100) < present_percent && (zeros || image.bytes[a] != 0);
    }
    return image;
}

TEST(RoundTrip, RandomWholeImagesComeBackExactly) {
    std::mt19937 random(2048);
    for (int round = 0; round < 150; ++round) {
        // A 2 KB dump as the unit's clear leaves it (00 unprogrammed), or with its zeros kept.
        expect_round_trip(random_image(random, 100, round % 3 == 0),
                          "random image " + std::to_string(round));
    }
}

TEST(RoundTrip, RandomSparseImagesComeBackExactly) {
    // Bytes here and there: an ORG line for each run, the stream's figure exact.
    std::mt19937 random(4002);
    for (int round = 0; round < 80; ++round) {
        expect_round_trip(random_image(random, 20 + round % 70, true),
                          "sparse image " + std::to_string(round));
    }
}

// A 2 KB dump of an example as the chip gives it: every address, 00 where
// nothing was programmed. The 00 bytes the code and the vectors hold come
// back; the others are left out, and the unit's clear puts them back.
TEST(RoundTrip, ADumpOfEveryExampleKeepsTheZerosItsCodeHolds) {
    for (const auto& entry : std::filesystem::directory_iterator(QUILLMOR_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".SRC") continue;
        const AssembledImage assembled = assemble_to_image(read_whole_file(entry.path().string()));
        ASSERT_TRUE(assembled.ok) << entry.path();
        MemoryImage dump = assembled.image;
        for (uint32_t a = 0; a < chip_address_count; ++a) {
            dump.unprogrammed[a] = dump.bytes[a] == 0;
            dump.present[a] = true;
        }
        const Trip trip = disassemble_and_check(dump);
        ASSERT_TRUE(trip.result.ok) << trip.result.message;
        EXPECT_TRUE(trip.checked) << trip.check_message;
        // What comes back is the program's bytes, at least those that are not
        // 00, and its code is found as from the program's own records.
        for (uint32_t a = 0; a < chip_address_count; ++a) {
            EXPECT_TRUE(!trip.result.image.present[a] || assembled.image.present[a]) << a;
            EXPECT_TRUE(assembled.image.bytes[a] == 0 || trip.result.image.present[a]) << a;
        }
        const Trip from_records = disassemble_and_check(assembled.image);
        EXPECT_EQ(instruction_line_addresses(trip.result.source),
                  instruction_line_addresses(from_records.result.source))
            << trip.result.source;
    }
}

TEST(RoundTrip, AnImageOfOneByteInstructionsStaysWithinWhatLoadTakes) {
    // 2040 NOPs from 000 and the vectors: the longest source an image gives.
    MemoryImage image;
    for (uint32_t a = 0; a < vectors_start; ++a) {
        image.bytes[a] = 0x9D;
        image.present[a] = true;
    }
    for (uint32_t a = vectors_start; a < chip_address_count; a += 2) {
        image.bytes[a] = 0x00;
        image.bytes[a + 1] = 0x00;
        image.present[a] = image.present[a + 1] = true;
    }
    const Trip trip = disassemble_and_check(image);
    ASSERT_TRUE(trip.result.ok) << trip.result.message;
    EXPECT_TRUE(trip.checked) << trip.check_message;
    EXPECT_LE(trip.result.source.size(), load_limit);
    EXPECT_EQ(trip.result.instruction_count, 2040u);
}

TEST(RoundTrip, CodeStartingAtEveryByteStillFitsLoadAndTheListing) {
    // 00 bytes (BRSET 0,$00,...) entered at every address: each instruction
    // ends inside the next, so every byte is an FCB line with a long remark.
    MemoryImage image;
    DisassemblyOptions options;
    for (uint32_t a = 0; a < chip_address_count; ++a) {
        image.present[a] = true;
        image.bytes[a] = a >= vectors_start ? 0x00 : 0x01;  // BRCLR 0,$01,...
        if (a < vectors_start) options.entries.push_back(static_cast<uint16_t>(a));
    }
    const Trip trip = disassemble_and_check(image, options);
    ASSERT_TRUE(trip.result.ok) << trip.result.message;
    EXPECT_TRUE(trip.checked) << trip.check_message;
    EXPECT_TRUE(trip.result.compact);
    EXPECT_LE(trip.result.source.size(), load_limit);
    EXPECT_NE(trip.result.source.find("without comments"), std::string::npos);
}

TEST(RoundTrip, AStreamTooLongForTheAssemblerIsRefusedWithItsFigures) {
    // 2048 bytes of 00 kept: each takes two bytes of the stream.
    MemoryImage image;
    image.present.fill(true);
    const Trip trip = disassemble_and_check(image);
    EXPECT_FALSE(trip.result.ok);
    EXPECT_EQ(trip.result.object_stream_bytes, 2u * 2048 + 4 + 2);
    EXPECT_NE(trip.result.message.find("4102"), std::string::npos) << trip.result.message;
    EXPECT_NE(trip.result.message.find("4002"), std::string::npos) << trip.result.message;
}

}  // namespace

namespace {

// examples/SEGMENT.BIN, the dump to practise on, is what assembling
// SEGMENT.SRC gives: its bytes at their addresses, 00 everywhere else.
TEST(ExampleDump, IsWhatAssemblingItsExampleGives) {
    const std::string examples = QUILLMOR_EXAMPLES_DIR;
    const AssembledImage assembled = assemble_to_image(read_whole_file(examples + "/SEGMENT.SRC"));
    ASSERT_TRUE(assembled.ok) << assembled.error;
    std::string expected(chip_address_count, '\0');
    for (uint32_t a = 0; a < chip_address_count; ++a) {
        if (assembled.image.present[a]) expected[a] = static_cast<char>(assembled.image.bytes[a]);
    }
    EXPECT_EQ(read_whole_file(examples + "/SEGMENT.BIN"), expected);
}

}  // namespace
