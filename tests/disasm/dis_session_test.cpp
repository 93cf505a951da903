// A disassembly in the full-screen program: LOAD takes it by its name,
// ASSEMBLE turns it into " TOTAL ERRORS 0" and the very object quillmor-asm
// makes of the same file, and that object holds the image's bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "assembler/object_records.h"
#include "core/products.h"
#include "disasm_support.h"
#include "platform/screen.h"
#include "session.h"

namespace {

// The object quillmor-asm makes of a file in `dir`.
std::string object_of_tool(const SessionDir& dir, const std::string& name) {
    const std::string command = std::string(QUILLMOR_ASM) + " '" + dir.host_path(name) +
                                "' --object '" + dir.host_path("TOOL.OBJ") + "' --quiet";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return dir.read_file("TOOL.OBJ");
}

void expect_loads_and_assembles(const MemoryImage& image, const std::string& what) {
    const Trip trip = disassemble_and_check(image);
    ASSERT_TRUE(trip.result.ok && trip.checked) << what << ": " << trip.result.message
                                                << trip.check_message;
    SessionDir dir;
    dir.write_file("DIS.SRC", trip.result.source);
    // LOAD by name, a look in the editor, ASSEMBLE.
    run_session(Keys{}.type("LDIS").enter().type("E").escape().type("A"));
    EXPECT_GE(last_row_equal("ASSEMBLE DIS.SRC PASS 1"), 1) << what << "\n" << screen_dump();
    ASSERT_GE(last_row_equal(" TOTAL ERRORS 0"), 1) << what << "\n" << screen_dump();
    const std::string object(reinterpret_cast<const char*>(products.object_buffer),
                             products.object_length);
    EXPECT_EQ(object, object_of_tool(dir, "DIS.SRC")) << what;
    static ObjectImage loaded;
    ASSERT_TRUE(image_from_stream(products.object_buffer, products.object_length, loaded));
    for (uint32_t a = 0; a < chip_address_count; ++a) {
        ASSERT_EQ(loaded.loaded[a], trip.result.image.present[a]) << what << " at " << a;
        if (loaded.loaded[a]) {
            ASSERT_EQ(loaded.bytes[a], trip.result.image.bytes[a]) << what;
        }
    }
}

TEST(DisassemblySession, EveryExampleLoadsAndAssemblesInTheProgram) {
    for (const auto& entry : std::filesystem::directory_iterator(QUILLMOR_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".SRC") continue;
        const AssembledImage assembled = assemble_to_image(read_whole_file(entry.path().string()));
        ASSERT_TRUE(assembled.ok) << entry.path();
        expect_loads_and_assembles(assembled.image, entry.path().filename().string());
    }
}

TEST(DisassemblySession, ARandomWholeImageLoadsAndAssemblesInTheProgram) {
    std::mt19937 random(7);
    MemoryImage image;
    for (uint32_t a = 0; a < chip_address_count; ++a) {
        image.bytes[a] = static_cast<uint8_t>(random());
        image.present[a] = true;
        image.unprogrammed[a] = image.bytes[a] == 0;
    }
    expect_loads_and_assembles(image, "random image");
}

}  // namespace
