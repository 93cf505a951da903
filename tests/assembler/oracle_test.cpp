// Every cell of the opcode table checked against an independent assembler:
// sdas6808, whose HC08 instruction set holds the 6805 instructions with the
// same encodings. The cases are generated from the tables: each instruction
// in each mode it has, with varied operands, in this system's syntax and in
// sdas6808's. Each case sits at its own 4-byte slot; both assemblers' object
// code is compared as memory images, slot by slot.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "assembler/object_records.h"
#include "assembler/opcode_table.h"
#include "assembler_fixture.h"
#include "core/products.h"
#include "oracle_support.h"

namespace {

struct OracleCase {
    std::string ours;    // "MNEMONIC operand"
    std::string theirs;  // the same in sdas6808 syntax
};

std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value & 0xFFFF);
    return text;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// sdas6808 writes a branch target relative to the instruction start.
std::string dot_offset(int offset) {
    return offset < 0 ? ".-" + std::to_string(-offset) : ".+" + std::to_string(offset);
}
std::string star_offset(int offset) {
    return offset < 0 ? "*-" + std::to_string(-offset) : "*+" + std::to_string(offset);
}

const uint32_t byte_operands[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
const uint32_t word_operands[] = {0x0000, 0x0005, 0x00FF, 0x0100, 0x07FF, 0x1234, 0xFFFF};
const int displacements[] = {-128, -127, -1, 0, 1, 126, 127};

void add_mode_cases(const std::string& mn, AddressingMode mode, std::vector<OracleCase>& cases) {
    std::string theirs = lower(mn);
    switch (mode) {
        case AddressingMode::immediate:
            for (uint32_t v : byte_operands) {
                cases.push_back({mn + " #$" + hex(v, 2), theirs + " #0x" + hex(v, 2)});
            }
            break;
        case AddressingMode::direct:
            for (uint32_t v : byte_operands) {
                cases.push_back({mn + " <$" + hex(v, 2), theirs + " *0x" + hex(v, 2)});
            }
            break;
        case AddressingMode::extended:
            for (uint32_t v : word_operands) {
                cases.push_back({mn + " $" + hex(v, 4), theirs + " 0x" + hex(v, 4)});
            }
            break;
        case AddressingMode::indexed16:
            // sdas6808 takes a constant offset below 0x100 as 8-bit; an
            // offset from the label "zero" at 0 keeps the 16-bit form.
            for (uint32_t v : word_operands) {
                std::string offset = v < 0x100 ? "zero+0x" + hex(v, 2) : "0x" + hex(v, 4);
                cases.push_back({mn + " $" + hex(v, 4) + ",X", theirs + " " + offset + ",x"});
            }
            break;
        case AddressingMode::indexed8:
            for (uint32_t v : byte_operands) {
                cases.push_back(
                    {mn + " <$" + hex(v, 2) + ",X", theirs + " *0x" + hex(v, 2) + ",x"});
            }
            break;
        case AddressingMode::indexed0:
            cases.push_back({mn + " ,X", theirs + " ,x"});
            break;
        case AddressingMode::inherent:
            cases.push_back({mn, theirs});
            break;
        case AddressingMode::relative:
            for (int d : displacements) {
                cases.push_back({mn + " " + star_offset(d + 2), theirs + " " + dot_offset(d + 2)});
            }
            break;
        default:
            break;
    }
}

void add_bit_cases(const std::string& mn, bool branches, std::vector<OracleCase>& cases) {
    const uint32_t addresses[] = {0x00, 0x10, 0xFF};
    for (int bit = 0; bit <= 7; ++bit) {
        for (uint32_t a : addresses) {
            std::string ours = mn + " " + std::to_string(bit) + ",$" + hex(a, 2);
            std::string theirs = lower(mn) + " #" + std::to_string(bit) + ",*0x" + hex(a, 2);
            if (!branches) {
                cases.push_back({ours, theirs});
                continue;
            }
            for (int d : {-128, 0, 127}) {
                cases.push_back(
                    {ours + "," + star_offset(d + 3), theirs + "," + dot_offset(d + 3)});
            }
        }
    }
}

std::vector<OracleCase> all_cases() {
    std::vector<OracleCase> cases;
    for (int index = first_instruction_index; index <= last_instruction_index; ++index) {
        std::string mn(mnemonic_table[index - 1]);
        if (index <= statement_bclr) {
            add_bit_cases(mn, index <= statement_brclr, cases);
            continue;
        }
        const OpcodeRow& row = opcode_row(index);
        for (size_t column = 0; column < column_count; ++column) {
            if (has_mode(row, mode_of_column(column))) {
                add_mode_cases(mn, mode_of_column(column), cases);
            }
        }
    }
    return cases;
}

constexpr uint32_t first_slot = 0x100;  // leaves room for backward branches
constexpr uint32_t slot_size = 4;
constexpr uint32_t slots_per_program = (0x800 - first_slot) / slot_size;

uint32_t slot_address(size_t i) {
    return first_slot + slot_size * static_cast<uint32_t>(i);
}

MemoryImage our_image(const std::vector<OracleCase>& cases, size_t first, size_t count,
                      std::string& failure) {
    std::string source;
    for (size_t i = 0; i < count; ++i) {
        source += " ORG $" + hex(slot_address(i), 4) + "\r\n " + cases[first + i].ours + "\r\n";
    }
    source += " END\r\n";
    AssemblyRun run = assemble_text(source);
    MemoryImage image;
    if (!run.ok) {
        failure =
            "failed with code " + std::to_string(run.error_code) + " at " + run.diagnostic_line;
        return image;
    }
    static ObjectImage object;
    image_from_stream(products.object_buffer, products.object_length, object);
    for (uint32_t a = 0; a < image_size; ++a) {
        if (object.loaded[a]) image[a] = object.bytes[a];
    }
    return image;
}

std::string their_source(const std::vector<OracleCase>& cases, size_t first, size_t count) {
    std::string source = "\t.area CODE (ABS)\n\t.org 0\nzero:\n";
    for (size_t i = 0; i < count; ++i) {
        source += "\t.org 0x" + hex(slot_address(i), 4) + "\n\t" + cases[first + i].theirs + "\n";
    }
    return source;
}

std::string slot_bytes(const MemoryImage& image, uint32_t slot) {
    std::vector<uint8_t> bytes;
    for (uint32_t a = slot; a < slot + slot_size; ++a) {
        auto found = image.find(a);
        if (found != image.end()) bytes.push_back(found->second);
    }
    return hex_bytes(bytes);
}

TEST(AssemblerOracle, EveryOpcodeCellMatchesSdas6808) {
    ASSERT_EQ(missing_oracle_tools(), "");
    ScratchDir dir;
    std::vector<OracleCase> cases = all_cases();
    std::set<int> opcodes_seen;  // first byte of every slot
    for (size_t first = 0; first < cases.size(); first += slots_per_program) {
        size_t count = std::min<size_t>(slots_per_program, cases.size() - first);
        std::string failure;
        MemoryImage ours = our_image(cases, first, count, failure);
        ASSERT_EQ(failure, "") << "cases from " << first;
        OracleResult theirs = sdas6808_assemble(dir, their_source(cases, first, count));
        ASSERT_EQ(theirs.assembled.status, 0) << theirs.assembled.errors;
        ASSERT_EQ(theirs.assembled.errors, "");
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(slot_bytes(ours, slot_address(i)), slot_bytes(theirs.image, slot_address(i)))
                << cases[first + i].ours << " / " << cases[first + i].theirs;
            auto opcode = ours.find(slot_address(i));
            if (opcode != ours.end()) opcodes_seen.insert(opcode->second);
        }
        EXPECT_EQ(ours.size(), theirs.image.size());
    }
    // The cases reach every cell of the table, and every bit number.
    for (int index = first_instruction_index; index <= last_instruction_index; ++index) {
        const OpcodeRow& row = opcode_row(index);
        for (size_t column = 0; column < column_count; ++column) {
            OpcodeCell cell = row.cells[column];
            if (cell == not_available) continue;
            int variants = index <= statement_bclr ? 8 : 1;
            for (int bit = 0; bit < variants; ++bit) {
                EXPECT_EQ(opcodes_seen.count(cell + 2 * bit), 1u)
                    << mnemonic_table[index - 1] << " mode " << column << " bit " << bit;
            }
        }
    }
}

// Operands past the limits: both assemblers must refuse them.
struct RefusedCase {
    const char* ours;
    const char* theirs;
    int code;  // our error code
};

const RefusedCase refused_cases[] = {
    {"BRA *+130", "bra .+130", 20},
    {"BRA *-127", "bra .-127", 20},
    {"BSR *+130", "bsr .+130", 20},
    {"BEQ *-127", "beq .-127", 20},
    {"BRSET 0,$10,*+131", "brset #0,*0x10,.+131", 20},
    {"BRCLR 7,$10,*-126", "brclr #7,*0x10,.-126", 20},
    {"BSET 8,$10", "bset #8,*0x10", 31},
    {"BCLR 8,$10", "bclr #8,*0x10", 31},
    {"BRSET 8,$10,*", "brset #8,*0x10,.", 31},
    {"BRCLR 8,$10,*", "brclr #8,*0x10,.", 31},
};

TEST(AssemblerOracle, BothRefuseOperandsPastTheLimits) {
    ASSERT_EQ(missing_oracle_tools(), "");
    ScratchDir dir;
    for (const RefusedCase& c : refused_cases) {
        AssemblyRun run = assemble_text(std::string(" ORG $100\r\n ") + c.ours + "\r\n END\r\n");
        EXPECT_EQ(run.error_code, c.code) << c.ours;
        EXPECT_EQ(run.error_pass, 2) << c.ours;
        OracleResult theirs = sdas6808_assemble(
            dir, std::string("\t.area CODE (ABS)\n\t.org 0x100\n\t") + c.theirs + "\n");
        EXPECT_NE(theirs.assembled.status, 0) << c.theirs;
        EXPECT_NE(theirs.assembled.errors.find("Error"), std::string::npos) << c.theirs;
    }
}

}  // namespace
