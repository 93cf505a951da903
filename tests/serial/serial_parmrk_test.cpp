#include "serial/serial_parmrk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Expected {
    uint8_t byte;
    bool error;
};

struct Case {
    const char* name;
    std::vector<std::string> reads;  // what successive reads return
    std::vector<Expected> events;
};

std::vector<SerialEvent> decode(const std::vector<std::string>& reads) {
    ParmrkDecoder decoder{ParmrkState::plain};
    std::vector<SerialEvent> events;
    for (const std::string& read : reads) {
        std::vector<SerialEvent> out(read.size() * parmrk_events_per_byte);
        const size_t count = parmrk_decode(decoder, reinterpret_cast<const uint8_t*>(read.data()),
                                           read.size(), out.data());
        events.insert(events.end(), out.begin(), out.begin() + count);
    }
    return events;
}

using namespace std::string_literals;

TEST(SerialParmrk, MarksBecomeBytesAndErrors) {
    const Case cases[] = {
        {"plain bytes", {"AB\r\n"s}, {{'A', false}, {'B', false}, {'\r', false}, {'\n', false}}},
        {"a lone 0x00 is data", {"\0"s}, {{0x00, false}}},
        {"doubled 0xFF is one byte", {"\xFF\xFF"s}, {{0xFF, false}}},
        {"framing or parity error", {"\xFF\0X"s}, {{'X', true}}},
        {"received break", {"\xFF\0\0"s}, {{0x00, true}}},
        {"error on a 0xFF byte", {"\xFF\0\xFF"s}, {{0xFF, true}}},
        {"mixed",
         {"A\xFF\xFF"
          "B\xFF\0\0C"s},
         {{'A', false}, {0xFF, false}, {'B', false}, {0x00, true}, {'C', false}}},
        {"0xFF split from its double",
         {"A\xFF"s,
          "\xFF"
          "B"s},
         {{'A', false}, {0xFF, false}, {'B', false}}},
        {"error mark split after 0x00", {"\xFF\0"s, "X"s}, {{'X', true}}},
        {"error mark split after 0xFF", {"\xFF"s, "\0X"s}, {{'X', true}}},
        {"lone 0xFF before a plain byte",
         {"\xFF"
          "A"s},
         {{0xFF, false}, {'A', false}}},
    };
    for (const Case& c : cases) {
        const std::vector<SerialEvent> events = decode(c.reads);
        ASSERT_EQ(events.size(), c.events.size()) << c.name;
        for (size_t index = 0; index < events.size(); ++index) {
            EXPECT_EQ(events[index].byte, c.events[index].byte) << c.name << ", event " << index;
            EXPECT_EQ(events[index].error, c.events[index].error) << c.name << ", event " << index;
        }
    }
}

}  // namespace
