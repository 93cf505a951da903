// Record files made by srec_cat and objcopy with the options the README
// gives, read by the translations: the same bytes at the same addresses as
// the images they were made from. Images are drawn at random from a fixed
// seed; the tools' default output (an S0 header, S5 counts, Intel type 04)
// is refused, which is why the options are needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/products.h"
#include "core/text_store.h"
#include "record_files.h"
#include "session.h"
#include "translate/record_translation.h"

namespace {

std::string tool(const char* configured, const char* name) {
    const std::string path = configured;
    if (path.empty() || path.find("NOTFOUND") != std::string::npos) {
        ADD_FAILURE() << name << " is not installed (scripts/test.sh installs it)";
    }
    return path;
}

// A block of random bytes (zeros among them) at an address.
struct Block {
    uint32_t address;
    std::string bytes;
};

std::vector<Block> random_blocks(std::mt19937& random, int count) {
    std::vector<Block> blocks;
    auto address = static_cast<uint32_t>(0x10 + random() % 0x40);
    for (int k = 0; k < count && address < 0x700; ++k) {
        Block block{address, std::string(1 + random() % 200, '\0')};
        for (char& byte : block.bytes) {
            byte = random() % 4 == 0 ? '\0' : static_cast<char>(random());
        }
        blocks.push_back(block);
        address += static_cast<uint32_t>(block.bytes.size() + 1 + random() % 100);
    }
    return blocks;
}

MemoryImage image_of_blocks(const std::vector<Block>& blocks) {
    MemoryImage image;
    for (const Block& block : blocks) {
        for (size_t k = 0; k < block.bytes.size(); ++k) {
            image[block.address + static_cast<uint32_t>(k)] = static_cast<uint8_t>(block.bytes[k]);
        }
    }
    return image;
}

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

struct Recipe {
    const char* name;
    bool accepted;
    void (*translate)();
    // The command line that turns the block files B0.BIN ... into OUT;
    // objcopy takes the first block only.
    std::string (*command)(const std::vector<Block>& blocks);
};

const std::string srec_cat = tool(QUILLMOR_SREC_CAT, "srec_cat");
const std::string objcopy = tool(QUILLMOR_OBJCOPY, "objcopy");

std::string srec_cat_inputs(const std::vector<Block>& blocks) {
    std::string inputs;
    for (size_t k = 0; k < blocks.size(); ++k) {
        inputs += " B" + std::to_string(k) + ".BIN -binary -offset " + hex(blocks[k].address);
    }
    return srec_cat + inputs;
}

const Recipe recipes[] = {
    {"srec_cat S-records", true, translate_s_records,
     [](const std::vector<Block>& blocks) {
         return srec_cat_inputs(blocks) +
                " -o OUT -motorola -disable=header -disable=data-count"
                " -execution-start-address=0";
     }},
    {"srec_cat Intel HEX", true, translate_intel_hex,
     [](const std::vector<Block>& blocks) {
         return srec_cat_inputs(blocks) +
                " -o OUT -intel -address-length=2 -disable=exec-start-address";
     }},
    {"objcopy Intel HEX", true, translate_intel_hex,
     [](const std::vector<Block>& blocks) {
         return objcopy +
                " -I binary -O ihex --change-section-address .data=" + hex(blocks[0].address) +
                " B0.BIN OUT";
     }},
    {"objcopy S-records through srec_cat", true, translate_s_records,
     [](const std::vector<Block>& blocks) {
         return objcopy +
                " -I binary -O srec --change-section-address .data=" + hex(blocks[0].address) +
                " B0.BIN TMP.S19 && " + srec_cat +
                " TMP.S19 -o OUT -motorola -disable=header -disable=data-count";
     }},
    {"srec_cat S-records by default", false, translate_s_records,
     [](const std::vector<Block>& blocks) { return srec_cat_inputs(blocks) + " -o OUT"; }},
    {"srec_cat Intel HEX by default", false, translate_intel_hex,
     [](const std::vector<Block>& blocks) { return srec_cat_inputs(blocks) + " -o OUT -intel"; }},
    {"objcopy S-records by default", false, translate_s_records,
     [](const std::vector<Block>& blocks) {
         return objcopy +
                " -I binary -O srec --change-section-address .data=" + hex(blocks[0].address) +
                " B0.BIN OUT";
     }},
};

TEST(ForeignRecords, TheReadmeOptionsMakeFilesTheTranslationsRead) {
    SessionDir dir;
    std::mt19937 random(68705);
    for (int round = 0; round < 12; ++round) {
        const std::vector<Block> blocks = random_blocks(random, 1 + round % 4);
        for (size_t k = 0; k < blocks.size(); ++k) {
            dir.write_file("B" + std::to_string(k) + ".BIN", blocks[k].bytes);
        }
        for (const Recipe& recipe : recipes) {
            const bool objcopy_recipe = std::string(recipe.name).find("objcopy") == 0;
            const std::vector<Block> used = objcopy_recipe ? std::vector<Block>{blocks[0]} : blocks;
            const std::string command = recipe.command(used);
            SCOPED_TRACE(std::string(recipe.name) + ": " + command);
            std::remove(dir.host_path("OUT").c_str());
            ASSERT_EQ(std::system(command.c_str()), 0);
            translate_text(read_whole(dir.host_path("OUT")), recipe.translate);
            EXPECT_EQ(!products.error_mark.error_flag, recipe.accepted);
            if (recipe.accepted) {
                EXPECT_EQ(image_of_stream(products.object_buffer, products.object_length),
                          image_of_blocks(used));
            }
        }
    }
}

}  // namespace
