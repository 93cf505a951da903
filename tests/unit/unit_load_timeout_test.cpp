// A load whose object stream stops without its end record: the L command
// ends after 1 s with no byte, reports what it stored, and later keys are
// keys again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link_support.h"

namespace unit_test {
namespace {

constexpr double silence_limit = 1.0;
constexpr double one_microsecond = 1e-6;

// Bytes the PC sends `delay` seconds after the previous ones.
struct Chunk {
    double delay;
    std::string bytes;
};

struct SilenceCase {
    const char* name;
    std::vector<Chunk> chunks;  // after "L"
    std::string reply;          // after the silence
};

// Address record for 0x100 and its data, without the end record.
const std::string at_0x100 = std::string("\x00\x01\x01\x00", 4);

TEST(UnitLoadTimeout, ALoadWithoutItsEndRecordEndsAfterOneSecondOfSilence) {
    const SilenceCase cases[] = {
        {"three bytes, then nothing",
         {{0.0, at_0x100 + "\x11\x22\x33"}},
         "\r\n0003 BYTES LOADED\r\n:"},
        {"nothing at all", {}, "\r\n0000 BYTES LOADED\r\n:"},
        {"a byte at 0.9 s starts the second again",
         {{0.0, at_0x100 + "\x11\x22"}, {0.9, "\x33"}},
         "\r\n0003 BYTES LOADED\r\n:"},
        {"bytes 0.9 s apart keep it going",
         {{0.0, at_0x100}, {0.9, "\x11"}, {0.9, "\x22"}, {0.9, "\x33"}},
         "\r\n0003 BYTES LOADED\r\n:"},
        {"stopped inside an escape pair",
         {{0.0, at_0x100 + "\x11\x22\x33" + '\0'}},
         "\r\n0003 BYTES LOADED\r\n:"},
        {"past the top of memory",
         {{0.0, std::string("\x00\x01\x07\xFF\x11\x22\x33", 7)}},
         "\r\n0001 BYTES LOADED\r\n0002 BYTES OUT OF RANGE\r\n:"},
    };
    for (const SilenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestLink link;
        ASSERT_EQ(link.send("L"), "L\x80");
        for (const Chunk& chunk : c.chunks) {
            EXPECT_EQ(link.wait(chunk.delay), "");
            EXPECT_EQ(link.send(chunk.bytes), "");
        }
        EXPECT_EQ(link.wait(silence_limit - one_microsecond), "");
        EXPECT_EQ(link.wait(one_microsecond), c.reply);
        // At the prompt again: a key is a command, not a program byte.
        EXPECT_EQ(link.send("Z"), "\r\n?\r\n:");
    }
}

TEST(UnitLoadTimeout, TheBytesThatCameStayLoaded) {
    TestLink link;
    link.send("L");
    link.send(at_0x100 + std::string("\x11\x00\x00\x22", 4));
    link.wait(silence_limit);
    EXPECT_EQ(link.unit.cpu.memory[0x100], 0x11);
    EXPECT_EQ(link.unit.cpu.memory[0x101], 0x00);
    EXPECT_EQ(link.unit.cpu.memory[0x102], 0x22);
}

TEST(UnitLoadTimeout, ALongSilenceEndsTheLoadOnce) {
    TestLink link;
    link.send("L");
    EXPECT_EQ(link.wait(5.0), "\r\n0000 BYTES LOADED\r\n:");
    EXPECT_EQ(link.wait(5.0), "");
}

TEST(UnitLoadTimeout, ALoadWithItsEndRecordLeavesNoTimeoutBehind) {
    TestLink link;
    link.send("L");
    EXPECT_EQ(link.send(object_stream({{0x100, {0x11}}})), "\r\n0001 BYTES LOADED\r\n:");
    EXPECT_EQ(link.wait(silence_limit), "");
}

}  // namespace
}  // namespace unit_test
