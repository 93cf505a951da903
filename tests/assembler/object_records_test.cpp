// The object stream replayed into a memory image, and the image as S1/S9 and
// Intel HEX records.
#include "assembler/object_records.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ObjectImage image;

TEST(ObjectRecords, StreamRecordsPlaceTheDataBytes) {
    const uint8_t stream[] = {0x00, 0x01, 0x01, 0x00, 0x86, 0x00, 0x00, 0x97,
                              0x00, 0x01, 0x00, 0x10, 0x42, 0x00, 0xFF, 0x55};
    ASSERT_TRUE(image_from_stream(stream, sizeof stream, image));
    EXPECT_EQ(image.bytes[0x100], 0x86);
    EXPECT_EQ(image.bytes[0x101], 0x00);
    EXPECT_TRUE(image.loaded[0x101]);
    EXPECT_EQ(image.bytes[0x102], 0x97);
    EXPECT_FALSE(image.loaded[0x103]);
    EXPECT_EQ(image.bytes[0x10], 0x42);
    EXPECT_FALSE(image.loaded[0x11]);  // the byte after the end record is not read
}

TEST(ObjectRecords, LoadAddressStartsAtZeroAndLaterBytesWin) {
    const uint8_t stream[] = {0x11, 0x22, 0x00, 0x01, 0x00, 0x00, 0x33};
    ASSERT_TRUE(image_from_stream(stream, sizeof stream, image));
    EXPECT_EQ(image.bytes[0], 0x33);
    EXPECT_EQ(image.bytes[1], 0x22);
}

TEST(ObjectRecords, CutRecordsAreRefused) {
    const uint8_t cut_escape[] = {0x00};
    const uint8_t cut_address[] = {0x00, 0x01, 0x01};
    EXPECT_FALSE(image_from_stream(cut_escape, sizeof cut_escape, image));
    EXPECT_FALSE(image_from_stream(cut_address, sizeof cut_address, image));
}

TEST(ObjectRecords, SRecordsAndIntelHexOfASmallImage) {
    const uint8_t stream[] = {0x00, 0x01, 0x01, 0x00, 0x86, 0x00, 0x00, 0x97, 0x00, 0xFF};
    ASSERT_TRUE(image_from_stream(stream, sizeof stream, image));
    EXPECT_EQ(s_records_from_image(image), "S1060100860097DB\r\nS9030000FC\r\n");
    EXPECT_EQ(intel_hex_from_image(image), ":03010000860097DF\r\n:00000001FF\r\n");
}

TEST(ObjectRecords, RunsSplitAfterSixteenBytesAndAtGaps) {
    uint8_t stream[4 + 20 + 4 + 1];
    size_t n = 0;
    for (uint8_t b : std::initializer_list<uint8_t>{0x00, 0x01, 0x02, 0x00}) stream[n++] = b;
    for (int i = 0; i < 20; ++i) stream[n++] = static_cast<uint8_t>(0x10 + i);
    for (uint8_t b : std::initializer_list<uint8_t>{0x00, 0x01, 0x03, 0x00}) stream[n++] = b;
    stream[n++] = 0xAA;
    ASSERT_TRUE(image_from_stream(stream, static_cast<uint32_t>(n), image));
    std::string hex = intel_hex_from_image(image);
    EXPECT_EQ(hex.substr(0, 9), ":10020000");
    size_t second = hex.find("\r\n") + 2;
    EXPECT_EQ(hex.substr(second, 9), ":04021000");
    size_t third = hex.find("\r\n", second) + 2;
    EXPECT_EQ(hex.substr(third, 9), ":01030000");
}

}  // namespace
