#include <gtest/gtest.h>

#include <memory>

#include "serial/serial_receive_queue.h"

namespace {

struct SerialQueueTest : ::testing::Test {
    // The ring is too large for the stack.
    std::unique_ptr<SerialReceiveQueue> queue = std::make_unique<SerialReceiveQueue>();
    void SetUp() override { receive_queue_clear(*queue); }

    void push_bytes(size_t count, size_t first_value = 0) {
        for (size_t index = 0; index < count; ++index) {
            receive_queue_push(*queue,
                               SerialEvent{static_cast<uint8_t>(first_value + index), false});
        }
    }
};

TEST_F(SerialQueueTest, KeepsOrderAcrossTheEndOfTheRing) {
    // Move the oldest slot near the end, then fill past it.
    const size_t offset = serial_queue_capacity - 3;
    push_bytes(offset);
    SerialEvent event;
    for (size_t index = 0; index < offset; ++index) ASSERT_TRUE(receive_queue_take(*queue, event));
    push_bytes(10, 0x40);
    EXPECT_EQ(queue->count, 10u);
    for (size_t index = 0; index < 10; ++index) {
        ASSERT_TRUE(receive_queue_take(*queue, event)) << index;
        EXPECT_EQ(event.byte, 0x40 + index);
        EXPECT_FALSE(event.error);
    }
    EXPECT_FALSE(receive_queue_take(*queue, event));
}

TEST_F(SerialQueueTest, OverrunDropsNewerBytesBehindOneErrorEvent) {
    const size_t kept = serial_queue_capacity - 1;
    push_bytes(serial_queue_capacity + 100);
    ASSERT_EQ(queue->count, serial_queue_capacity);
    SerialEvent event;
    for (size_t index = 0; index < kept; ++index) {
        ASSERT_TRUE(receive_queue_take(*queue, event));
        ASSERT_FALSE(event.error) << index;
        ASSERT_EQ(event.byte, static_cast<uint8_t>(index)) << index;
    }
    ASSERT_TRUE(receive_queue_take(*queue, event));
    EXPECT_TRUE(event.error);
    EXPECT_FALSE(receive_queue_take(*queue, event));
}

TEST_F(SerialQueueTest, BytesAfterAnOverrunComeOnceThereIsRoom) {
    push_bytes(serial_queue_capacity + 1);
    SerialEvent event;
    // One slot freed: still full for bytes, and the loss is marked already.
    ASSERT_TRUE(receive_queue_take(*queue, event));
    push_bytes(1, 0x55);
    EXPECT_EQ(queue->count, serial_queue_capacity - 1);
    // Two slots freed: the next byte is kept after the mark.
    ASSERT_TRUE(receive_queue_take(*queue, event));
    push_bytes(1, 0x66);
    EXPECT_EQ(queue->count, serial_queue_capacity - 1);
    // A second run of lost bytes gets its own mark.
    push_bytes(5, 0x77);
    EXPECT_EQ(queue->count, serial_queue_capacity);
    std::vector<SerialEvent> tail;
    while (receive_queue_take(*queue, event)) tail.push_back(event);
    ASSERT_GE(tail.size(), 3u);
    EXPECT_TRUE(tail[tail.size() - 3].error);
    EXPECT_FALSE(tail[tail.size() - 2].error);
    EXPECT_EQ(tail[tail.size() - 2].byte, 0x66);
    EXPECT_TRUE(tail.back().error);
}

}  // namespace
