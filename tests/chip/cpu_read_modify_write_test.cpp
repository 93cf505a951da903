// The read-modify-write group in all five of its forms (A, X, direct,
// indexed with 8-bit offset, indexed): results, flags, cycles, edge values.
#include <string>

#include "cpu_test_support.h"

namespace unit_test {
namespace {

struct OperationCase {
    const char* name;
    uint8_t opcodes[5];  // A, X, <$50, <$10,X (X = $40), ,X (X = $50)
    uint8_t value;       // the operand before
    uint8_t cc;          // CC before
    uint8_t result;      // the operand after
    uint8_t cc_after;
};

// clang-format off
const OperationCase operation_cases[] = {
    // name   A     X     dir   ix1   ix       in    CC        out   CC'
    {"INC", {0x4C, 0x5C, 0x3C, 0x6C, 0x7C},   0x7F, E|C,      0x80, E|N|C},
    {"INC", {0x4C, 0x5C, 0x3C, 0x6C, 0x7C},   0xFF, E|N,      0x00, E|Z},
    {"INC", {0x4C, 0x5C, 0x3C, 0x6C, 0x7C},   0x00, E|H|I,    0x01, E|H|I},
    {"DEC", {0x4A, 0x5A, 0x3A, 0x6A, 0x7A},   0x00, E|C,      0xFF, E|N|C},
    {"DEC", {0x4A, 0x5A, 0x3A, 0x6A, 0x7A},   0x01, E,        0x00, E|Z},
    {"DEC", {0x4A, 0x5A, 0x3A, 0x6A, 0x7A},   0x80, E|N,      0x7F, E},
    {"CLR", {0x4F, 0x5F, 0x3F, 0x6F, 0x7F},   0x80, E|N|C|H,  0x00, E|Z|C|H},
    {"COM", {0x43, 0x53, 0x33, 0x63, 0x73},   0x00, E,        0xFF, E|N|C},
    {"COM", {0x43, 0x53, 0x33, 0x63, 0x73},   0xFF, E,        0x00, E|Z|C},
    {"COM", {0x43, 0x53, 0x33, 0x63, 0x73},   0x80, E|N,      0x7F, E|C},
    {"NEG", {0x40, 0x50, 0x30, 0x60, 0x70},   0x00, E|C,      0x00, E|Z},
    {"NEG", {0x40, 0x50, 0x30, 0x60, 0x70},   0x01, E,        0xFF, E|N|C},
    {"NEG", {0x40, 0x50, 0x30, 0x60, 0x70},   0x80, E,        0x80, E|N|C},
    {"NEG", {0x40, 0x50, 0x30, 0x60, 0x70},   0x7F, E|I,      0x81, E|I|N|C},
    {"ROL", {0x49, 0x59, 0x39, 0x69, 0x79},   0x80, E,        0x00, E|Z|C},
    {"ROL", {0x49, 0x59, 0x39, 0x69, 0x79},   0x7F, E|C,      0xFF, E|N},
    {"ROL", {0x49, 0x59, 0x39, 0x69, 0x79},   0x00, E|C,      0x01, E},
    {"ROR", {0x46, 0x56, 0x36, 0x66, 0x76},   0x01, E,        0x00, E|Z|C},
    {"ROR", {0x46, 0x56, 0x36, 0x66, 0x76},   0x00, E|C,      0x80, E|N},
    {"ROR", {0x46, 0x56, 0x36, 0x66, 0x76},   0xFF, E|C,      0xFF, E|N|C},
    {"LSL", {0x48, 0x58, 0x38, 0x68, 0x78},   0x80, E,        0x00, E|Z|C},
    {"LSL", {0x48, 0x58, 0x38, 0x68, 0x78},   0x40, E|C,      0x80, E|N},
    {"LSL", {0x48, 0x58, 0x38, 0x68, 0x78},   0xFF, E|H,      0xFE, E|H|N|C},
    {"LSR", {0x44, 0x54, 0x34, 0x64, 0x74},   0x01, E,        0x00, E|Z|C},
    {"LSR", {0x44, 0x54, 0x34, 0x64, 0x74},   0xFF, E|N,      0x7F, E|C},
    {"LSR", {0x44, 0x54, 0x34, 0x64, 0x74},   0x80, E|C,      0x40, E},
    {"ASR", {0x47, 0x57, 0x37, 0x67, 0x77},   0x80, E,        0xC0, E|N},
    {"ASR", {0x47, 0x57, 0x37, 0x67, 0x77},   0x81, E,        0xC0, E|N|C},
    {"ASR", {0x47, 0x57, 0x37, 0x67, 0x77},   0x01, E|N,      0x00, E|Z|C},
    {"ASR", {0x47, 0x57, 0x37, 0x67, 0x77},   0x7F, E,        0x3F, E|C},
    {"TST", {0x4D, 0x5D, 0x3D, 0x6D, 0x7D},   0x00, E|C,      0x00, E|Z|C},
    {"TST", {0x4D, 0x5D, 0x3D, 0x6D, 0x7D},   0x80, E|Z,      0x80, E|N},
    {"TST", {0x4D, 0x5D, 0x3D, 0x6D, 0x7D},   0x7F, E|N|H,    0x7F, E|H},
};
// clang-format on

enum class Form { a, x, direct, indexed8, indexed0 };
constexpr const char* form_names[] = {"A", "X", "<$50", "<$10,X", ",X"};
constexpr uint8_t form_cycles[] = {4, 4, 6, 7, 6};
constexpr uint16_t form_next_pc[] = {0x101, 0x101, 0x102, 0x102, 0x101};

StepCase expand(const OperationCase& op, Form form) {
    const auto index = static_cast<size_t>(form);
    StepCase c{op.name,
               {op.opcodes[index], 0, 0},
               0x33,
               0x00,
               op.cc,
               0x00,
               0x33,
               0x00,
               op.cc_after,
               0x00,
               form_next_pc[index],
               form_cycles[index]};
    switch (form) {
        case Form::a:
            c.a = op.value;
            c.a_after = op.result;
            break;
        case Form::x:
            c.x = op.value;
            c.x_after = op.result;
            break;
        case Form::direct:
            c.code[1] = 0x50;
            c.m = op.value;
            c.m_after = op.result;
            break;
        case Form::indexed8:
            c.code[1] = 0x10;
            c.x = c.x_after = 0x40;
            c.m = op.value;
            c.m_after = op.result;
            break;
        case Form::indexed0:
            c.x = c.x_after = 0x50;
            c.m = op.value;
            c.m_after = op.result;
            break;
    }
    return c;
}

TEST(CpuReadModifyWrite, EveryOperationInEveryForm) {
    for (const OperationCase& op : operation_cases) {
        for (const Form form : {Form::a, Form::x, Form::direct, Form::indexed8, Form::indexed0}) {
            const std::string name =
                std::string(op.name) + " " + form_names[static_cast<size_t>(form)];
            SCOPED_TRACE(name);
            run_step_case(expand(op, form));
        }
    }
}

TEST(CpuReadModifyWrite, MemoryFormsCannotWriteEprom) {
    Cpu cpu = cpu_with_code({0x7C});  // INC ,X
    cpu.x = 0xC0;
    cpu.memory[0x0C0] = 0x41;
    cpu_step(cpu);
    EXPECT_EQ(cpu.memory[0x0C0], 0x41);
    EXPECT_EQ(cpu.cc, E);  // the flags still follow the computed value 0x42
}

}  // namespace
}  // namespace unit_test
