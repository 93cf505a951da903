// S-records and Intel HEX: the reader takes what srec_cat writes from the
// same image, and what the writers write; each fault has its message.
#include "formats/hex_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>

#include "tool_support.h"

namespace {

using Image = std::map<uint32_t, uint8_t>;

using Reader = const char* (*)(std::string_view, RecordLine&);

// Every data byte of the record text, by address; the S-record or Intel HEX
// data types only (S1-S3, 00, with the extended address records applied).
Image read_all(const std::string& text, bool intel) {
    Image image;
    uint32_t base = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        RecordLine record;
        const char* fault = intel ? read_intel_hex_record(line, record) : read_s_record(line, record);
        EXPECT_EQ(fault, nullptr) << line;
        if (fault != nullptr) return image;
        const bool data = intel ? record.type == 0x00 : record.type >= 1 && record.type <= 3;
        if (intel && record.type == 0x04) base = (uint32_t{record.data[0]} << 8 | record.data[1]) << 16;
        if (!data) continue;
        for (size_t i = 0; i < record.data_count; ++i) {
            image[(intel ? base : 0) + record.address + static_cast<uint32_t>(i)] = record.data[i];
        }
    }
    return image;
}

Image random_image(std::mt19937& random, uint32_t limit) {
    Image image;
    const int runs = 1 + static_cast<int>(random() % 4);
    for (int r = 0; r < runs; ++r) {
        const auto start = static_cast<uint32_t>(random() % (limit - 64));
        const auto length = static_cast<uint32_t>(1 + random() % 60);
        for (uint32_t i = 0; i < length; ++i) image[start + i] = static_cast<uint8_t>(random());
    }
    return image;
}

TEST(HexRecords, ReadsWhatSrecCatWrites) {
    const std::string srec_cat = unit_test::tool_path(QUILLMOR_SREC_CAT, "srec_cat");
    std::mt19937 random(6805);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Image image = random_image(random, 0x10000);
        const std::string folder = unit_test::make_temp_folder("hex-records");
        // The image as srec_cat's own record text, with the pieces at their addresses.
        std::string source;
        for (const auto& [address, value] : image) {
            std::string one;
            append_s_record(one, '1', static_cast<uint16_t>(address), &value, 1);
            source += one;
        }
        unit_test::write_file(folder + "/in.s19", source);
        for (const bool intel : {false, true}) {
            const std::string out = folder + (intel ? "/out.hex" : "/out.s19");
            ASSERT_EQ(unit_test::run_command(srec_cat + " " + unit_test::quoted(folder + "/in.s19") +
                                             (intel ? " -o " : " -o ") + unit_test::quoted(out) +
                                             (intel ? " -intel" : " -motorola") + " 2>/dev/null"),
                      0);
            EXPECT_EQ(read_all(unit_test::read_file(out), intel), image) << (intel ? "Intel" : "S");
        }
    }
}

TEST(HexRecords, ReadsWhatItWrites) {
    std::mt19937 random(1705);
    for (int round = 0; round < 50; ++round) {
        const Image image = random_image(random, 0x800);
        std::string s_text;
        std::string intel_text;
        for (const auto& [address, value] : image) {
            append_s_record(s_text, '1', static_cast<uint16_t>(address), &value, 1);
            append_intel_hex_record(intel_text, 0x00, static_cast<uint16_t>(address), &value, 1);
        }
        append_s_record(s_text, '9', 0, nullptr, 0);
        append_intel_hex_record(intel_text, 0x01, 0, nullptr, 0);
        EXPECT_EQ(read_all(s_text, false), image);
        EXPECT_EQ(read_all(intel_text, true), image);
    }
}

TEST(HexRecords, WritesUpperCaseWithChecksumsAndCrLf) {
    const uint8_t data[] = {0xA6, 0x28};
    std::string text;
    append_s_record(text, '1', 0x0100, data, 2);
    append_intel_hex_record(text, 0x00, 0x0100, data, 2);
    EXPECT_EQ(text, "S1050100A6282B\r\n:02010000A6282F\r\n");
}

TEST(HexRecords, EachFaultHasItsMessage) {
    struct Case {
        const char* line;
        Reader reader;
        const char* fault;  // nullptr: read
    };
    const Case cases[] = {
        {"S1050100A6282B", read_s_record, nullptr},
        {"s1050100a6282b", read_s_record, "not an S record"},
        {"S10", read_s_record, "not an S record"},
        {"S1050100A6282", read_s_record, "bad hex digits"},
        {"S1050100A6G82B", read_s_record, "bad hex digits"},
        {"S1060100A6282B", read_s_record, "record length does not match its count"},
        {"S1050100A6282C", read_s_record, "bad checksum"},
        {"S4050100A6282B", read_s_record, "unknown S record type"},
        {"SX050100A6282B", read_s_record, "unknown S record type"},
        {"S30401000AF0", read_s_record, "record too short"},
        {"S9030000FC", read_s_record, nullptr},
        {":02010000a6282f", read_intel_hex_record, nullptr},
        {"S1050100A6282B", read_intel_hex_record, "not an Intel HEX record"},
        {":0201000A6282F", read_intel_hex_record, "bad hex digits"},
        {":03010000A6282F", read_intel_hex_record, "record length does not match its count"},
        {":02010000A6282E", read_intel_hex_record, "bad checksum"},
        {":00000006FA", read_intel_hex_record, "unknown Intel HEX record type"},
        {":00000001FF", read_intel_hex_record, nullptr},
    };
    for (const Case& c : cases) {
        RecordLine record;
        const char* fault = c.reader(c.line, record);
        if (c.fault == nullptr) {
            EXPECT_EQ(fault, nullptr) << c.line << ": " << fault;
        } else {
            ASSERT_NE(fault, nullptr) << c.line;
            EXPECT_STREQ(fault, c.fault) << c.line;
        }
    }
}

TEST(HexRecords, ChecksumRules) {
    EXPECT_TRUE(s_record_sum_right(0x1FF));
    EXPECT_FALSE(s_record_sum_right(0x100));
    EXPECT_TRUE(intel_hex_sum_right(0x300));
    EXPECT_FALSE(intel_hex_sum_right(0x3FF));
}

}  // namespace
