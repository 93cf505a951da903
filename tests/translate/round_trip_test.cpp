// Record files written by quillmor-asm, translated back by the record
// translators, give the same data at the same addresses as the assembler's
// own object stream. Sources are generated at random from a fixed seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "core/products.h"
#include "core/text_store.h"
#include "platform/keyboard.h"
#include "record_files.h"
#include "session.h"
#include "translate/record_translation.h"

namespace {

// A random program: ORGs (forward and back), instructions of several modes,
// data with 0x00 bytes, and RMB gaps.
std::string random_source(std::mt19937& random) {
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto hex = [](int value, int digits) {
        char text[8];
        std::snprintf(text, sizeof text, "$%0*X", digits, value);
        return std::string(text);
    };
    std::string source;
    const int sections = 1 + pick(4);
    for (int s = 0; s < sections; ++s) {
        source += " ORG " + hex(0x80 + pick(0x600), 3) + "\r\n";
        const int lines = 1 + pick(40);
        for (int k = 0; k < lines; ++k) {
            switch (pick(8)) {
                case 0:
                    source += " NOP\r\n";
                    break;
                case 1:
                    source += " LDA #" + hex(pick(256), 2) + "\r\n";
                    break;
                case 2:
                    source += " STA " + hex(pick(256), 2) + "\r\n";
                    break;
                case 3:
                    source += " JMP " + hex(pick(0x800), 3) + "\r\n";
                    break;
                case 4:
                    source += " FCB 0 0 " + std::to_string(pick(256)) + "\r\n";
                    break;  // blanks separate items
                case 5:
                    source += " FDB " + hex(pick(0x10000), 4) + "\r\n";
                    break;
                case 6:
                    source += " RMB " + std::to_string(1 + pick(20)) + "\r\n";
                    break;
                default:
                    source += " BSET " + std::to_string(pick(8)) + "," + hex(pick(256), 2) + "\r\n";
            }
        }
    }
    return source + " END\r\n";
}

TEST(RoundTrip, AssemblerRecordFilesTranslateBackToTheSameImage) {
    SessionDir dir;
    std::mt19937 random(20261222);
    int compared = 0;
    for (int round = 0; round < 60; ++round) {
        const std::string source = random_source(random);
        dir.write_file("P.SRC", source);
        const std::string command = std::string(QUILLMOR_ASM_PROGRAM) + " P.SRC --quiet" +
                                    " --object P.OBJ --srec P.S19 --ihex P.HEX";
        const int status = std::system(command.c_str());
        if (status != 0) continue;  // a random source may overlap or leave memory: skip it
        const std::string object = read_whole(dir.host_path("P.OBJ"));
        const MemoryImage expected =
            image_of_stream(reinterpret_cast<const uint8_t*>(object.data()), object.size());
        ASSERT_FALSE(expected.empty());

        struct Format {
            const char* file;
            void (*translate)();
        };
        for (const Format& format :
             {Format{"P.S19", translate_s_records}, Format{"P.HEX", translate_intel_hex}}) {
            translate_text(read_whole(dir.host_path(format.file)), format.translate);
            ASSERT_FALSE(products.error_mark.error_flag) << format.file << "\n" << source;
            EXPECT_EQ(image_of_stream(products.object_buffer, products.object_length), expected)
                << format.file << "\n"
                << source;
        }
        ++compared;
    }
    EXPECT_GE(compared, 30);  // most generated programs assemble
}

}  // namespace
