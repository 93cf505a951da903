// The object stream: random loads written record by record come back from
// the reader byte for byte, and each escape pair means what it should.
#include "formats/object_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

struct Read {
    std::vector<std::pair<uint16_t, uint8_t>> bytes;  // address, value
    int ends = 0;
    int unknown = 0;
};

Read read_stream(const std::vector<uint8_t>& stream) {
    Read read;
    ObjectStreamReader reader;
    uint16_t address = 0;
    for (const uint8_t byte : stream) {
        const ObjectStep step = object_stream_take(reader, byte);
        switch (step.event) {
            case ObjectEvent::data:
                read.bytes.emplace_back(address++, step.value);
                break;
            case ObjectEvent::address:
                address = step.address;
                break;
            case ObjectEvent::end:
                ++read.ends;
                break;
            case ObjectEvent::unknown_pair:
                ++read.unknown;
                break;
            case ObjectEvent::none:
                break;
        }
    }
    return read;
}

TEST(ObjectStream, WrittenLoadsReadBackByteForByte) {
    std::mt19937 random(2716);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> stream;
        std::vector<std::pair<uint16_t, uint8_t>> written;
        uint8_t record[object_address_record_size];
        for (int block = 0; block < 3; ++block) {
            const auto address = static_cast<uint16_t>(random() % 0x700);
            stream.insert(stream.end(), record, record + put_object_address_record(record, address));
            const auto length = static_cast<uint32_t>(random() % 40);
            for (uint32_t i = 0; i < length; ++i) {
                // Zeros often: each is doubled.
                const auto value = static_cast<uint8_t>(random() % 3 == 0 ? 0 : random());
                stream.insert(stream.end(), record, record + put_object_data_byte(record, value));
                written.emplace_back(static_cast<uint16_t>(address + i), value);
            }
        }
        stream.insert(stream.end(), record, record + put_object_end_record(record));
        stream.push_back(0x42);  // after the end: not read
        const Read read = read_stream(stream);
        EXPECT_EQ(read.bytes, written);
        EXPECT_EQ(read.ends, 1);
        EXPECT_EQ(read.unknown, 0);
    }
}

TEST(ObjectStream, EachPairMeansWhatItShould) {
    struct Case {
        std::vector<uint8_t> stream;
        std::vector<std::pair<uint16_t, uint8_t>> bytes;
        int ends;
        int unknown;
        ObjectReaderState last;
    };
    const Case cases[] = {
        {{0x12, 0x00, 0x00, 0x34}, {{0, 0x12}, {1, 0x00}, {2, 0x34}}, 0, 0, ObjectReaderState::data},
        {{0x00, 0x01, 0x01, 0x23, 0x56}, {{0x123, 0x56}}, 0, 0, ObjectReaderState::data},
        {{0x00, 0x02, 0x56}, {{0, 0x56}}, 0, 1, ObjectReaderState::data},
        {{0x00, 0xFF, 0x56}, {}, 1, 0, ObjectReaderState::ended},
        {{0x00}, {}, 0, 0, ObjectReaderState::escape},
        {{0x00, 0x01, 0x01}, {}, 0, 0, ObjectReaderState::address_low},
    };
    for (const Case& c : cases) {
        const Read read = read_stream(c.stream);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.ends, c.ends);
        EXPECT_EQ(read.unknown, c.unknown);
        ObjectStreamReader reader;
        for (const uint8_t byte : c.stream) object_stream_take(reader, byte);
        EXPECT_EQ(reader.state, c.last);
    }
}

}  // namespace
