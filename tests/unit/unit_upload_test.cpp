// The U command: the handshake, the records (read by srec_cat with no fault
// and no warning but the missing S0 header) and their round trip.
#include <gtest/gtest.h>

#include <cstring>

#include "firmware_test/record_loader.h"
#include "link_support.h"
#include "tool_support.h"

using namespace sim;

namespace unit_test {
namespace {

// Code with zero bytes inside rows, a lone byte, a row ending at 0x7FF.
void fill_test_memory(Cpu& cpu) {
    const uint8_t code[] = {0xA6, 0x00, 0xC7, 0x00, 0x40, 0x20, 0xFE, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    for (size_t i = 0; i < sizeof code; ++i) cpu_store_by_unit(cpu, static_cast<uint32_t>(0x0F5 + i), code[i]);
    cpu_store_by_unit(cpu, 0x3A7, 0x9D);
    cpu_store_by_unit(cpu, 0x7FE, 0x00);
    cpu_store_by_unit(cpu, 0x7FF, 0xF5);
    cpu_store_by_unit(cpu, 0x050, 0x77);  // RAM is not uploaded
}

// Runs the upload and returns the records the PC would store.
std::string upload(TestLink& link) {
    EXPECT_EQ(link.send("U"), "U\x82");
    const std::string reply = link.send("\x82");
    const size_t end = reply.find('\x83');
    EXPECT_NE(end, std::string::npos);
    EXPECT_EQ(reply.substr(end + 1), "\r\n:");
    return reply.substr(0, end);
}

TEST(UnitUpload, SendsS1RecordsOfTheEpromThatIsNotZero) {
    TestLink link;
    fill_test_memory(link.unit.cpu);
    // Rows of 16 trimmed to their first and last byte that is not 0x00.
    EXPECT_EQ(upload(link),
              "S10A00F5A600C7004020FE35\r\n"
              "S10801061122334455F1\r\n"
              "S10403A79DB4\r\n"
              "S10407FFF500\r\n"
              "S9030000FC\r\n");
}

TEST(UnitUpload, SrecCatReadsTheRecordsAndTheyRoundTrip) {
    const std::string srec_cat = tool_path(QUILLMOR_SREC_CAT, "srec_cat");
    ASSERT_FALSE(srec_cat.empty());
    TestLink link;
    fill_test_memory(link.unit.cpu);
    for (uint32_t address = 0x200; address < 0x300; ++address) {
        cpu_store_by_unit(link.unit.cpu, address, static_cast<uint8_t>(address * 7 + 1));
    }
    const std::string records = upload(link);

    const std::string folder = make_temp_folder("upload");
    write_file(folder + "/upload.s19", records);
    // srec_cat writes the image as binary from address 0.
    ASSERT_EQ(run_command(srec_cat + " " + quoted(folder + "/upload.s19") + " -o " +
                          quoted(folder + "/image.bin") + " -binary 2>" +
                          quoted(folder + "/messages.txt")),
              0);
    EXPECT_EQ(read_file(folder + "/messages.txt"),
              "srec_cat: " + folder + "/upload.s19: 1: warning: no header record\n");
    const std::string image = read_file(folder + "/image.bin");
    ASSERT_EQ(image.size(), 0x800u);
    for (uint32_t address = eprom_start; address <= eprom_end; ++address) {
        ASSERT_EQ(static_cast<uint8_t>(image[address]), link.unit.cpu.memory[address]) << address;
    }

    // And read back by the unit's own record loader into a clean unit.
    Cpu copy;
    cpu_power_on(copy);
    const RecordLoadResult loaded = load_record_text(copy, records);
    ASSERT_TRUE(loaded.ok) << loaded.message;
    EXPECT_EQ(std::memcmp(copy.memory + eprom_start, link.unit.cpu.memory + eprom_start,
                          eprom_end - eprom_start + 1),
              0);
}

TEST(UnitUpload, EmptyMemoryGivesOnlyTheEndRecord) {
    TestLink link;
    EXPECT_EQ(upload(link), "S9030000FC\r\n");
}

TEST(UnitUpload, WithoutAnAnswerWithinTwoSecondsTheUploadIsRefused) {
    TestLink link;
    EXPECT_EQ(link.send("U"), "U\x82");
    EXPECT_EQ(link.send("X"), "");  // only 0x82 answers
    EXPECT_EQ(link.wait(1.9), "");
    EXPECT_EQ(link.wait(0.1), "\r\nUPLOAD REFUSED\r\n:");
    EXPECT_EQ(link.send("\x82"), "");
}

}  // namespace
}  // namespace unit_test
