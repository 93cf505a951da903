// The example programs: each assembles with no error and, run on the
// simulated unit from its reset vector for a bounded number of
// instructions, leaves the state its comments promise.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "assembler/assembler.h"
#include "core/products.h"
#include "core/shared_state.h"
#include "core/text_store.h"
#include "unit/cpu.h"
#include "unit/cpu_run.h"
#include "unit/object_loader.h"

namespace {

struct ByteAt {
    uint16_t address;
    uint8_t value;
};

struct ExampleCase {
    const char* file;
    uint64_t steps;              // instructions run from the reset vector
    std::vector<ByteAt> memory;  // what the comments promise
    int sp;                      // the stack pointer promised, or -1
};

std::string read_example(const std::string& name) {
    std::ifstream in(std::string(QUILLMOR_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Assembles `text` in the source store; true when it has no error.
bool assemble(const std::string& name, const std::string& text) {
    set_text_length(source_buffer, static_cast<uint32_t>(text.size()));
    write_text(source_buffer, 0, reinterpret_cast<const uint8_t*>(text.data()),
               static_cast<uint32_t>(text.size()));
    shared = SharedState{};
    shared.current_file_name = name;
    assemble_source();
    return !error_flag;
}

// The object stream loaded as the unit's L command loads it, then a reset.
void load_and_reset(sim::Cpu& cpu) {
    sim::cpu_power_on(cpu);
    sim::ObjectLoader loader;
    sim::object_loader_start(loader);
    for (uint32_t k = 0; k < object_length; ++k) {
        sim::object_loader_take(loader, cpu, object_buffer[k]);
    }
    sim::cpu_reset(cpu);
}

TEST(Examples, EachDoesWhatItsCommentsPromise) {
    const ExampleCase cases[] = {
        // Four timer interrupts: port A and TICKS count them.
        {"TIMER.SRC", 1000, {{0x000, 0x04}, {0x010, 0x04}, {0x004, 0xFF}}, 0x7F},
        // Every digit shown once: the pattern of 9 on port B, DIGIT back at 0.
        {"SEGMENT.SRC", 75, {{0x001, 0x6F}, {0x010, 0x00}, {0x005, 0xFF}}, -1},
        // Four toggles: port B bit 0 back at 0, port A's done bit, FLIPS 4.
        {"BITS.SRC", 60, {{0x000, 0x40}, {0x001, 0x00}, {0x010, 0x04}}, 0x7F},
        // In the SWI handler: CC, A, X and the return address on the stack.
        {"STACK.SRC",
         20,
         {{0x07B, 0xE8}, {0x07C, 0x12}, {0x07D, 0x22}, {0x07E, 0x00}, {0x07F, 0x88}, {0x010, 0x12}},
         0x7A},
    };
    static sim::Cpu cpu;
    for (const ExampleCase& c : cases) {
        const std::string text = read_example(c.file);
        ASSERT_FALSE(text.empty()) << c.file;
        ASSERT_TRUE(assemble(c.file, text)) << c.file;
        load_and_reset(cpu);
        const sim::RunLimits limits{c.steps, UINT64_MAX, nullptr, 0, -1};
        const sim::RunResult result = sim::cpu_run(cpu, limits);
        EXPECT_EQ(result.stop, sim::RunStop::step_limit) << c.file;
        for (const ByteAt& expected : c.memory) {
            EXPECT_EQ(cpu.memory[expected.address], expected.value)
                << c.file << " at " << std::hex << expected.address;
        }
        if (c.sp >= 0) {
            EXPECT_EQ(cpu.sp, c.sp) << c.file;
        }
    }
}

// The source files follow the conventions of the program's own files: CR LF
// line ends, upper-case names of at most eight characters and ".SRC".
TEST(Examples, AreProgramFilesOfTheirOwn) {
    for (const char* name : {"TIMER.SRC", "SEGMENT.SRC", "BITS.SRC", "STACK.SRC"}) {
        const std::string text = read_example(name);
        for (size_t k = 0; k < text.size(); ++k) {
            if (text[k] == '\n') {
                ASSERT_TRUE(k > 0 && text[k - 1] == '\r') << name << " at " << k;
            }
        }
        const std::string base = std::string(name).substr(0, std::string(name).find('.'));
        EXPECT_LE(base.size(), 8u) << name;
    }
}

}  // namespace
