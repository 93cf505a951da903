// The receive queue of the serial port: a fixed ring of events, so that
// nothing is allocated while a connection runs. The last free slot is kept
// for the mark of an overrun: when the ring is full, newer bytes are dropped
// and one error event stands for all of them.
#pragma once

#include <cstddef>

#include "serial/serial_port.h"

struct SerialReceiveQueue {
    SerialEvent events[serial_queue_capacity];
    size_t first;         // index of the oldest event
    size_t count;         // events queued
    bool overrun_marked;  // the newest event marks bytes dropped since
};

void receive_queue_clear(SerialReceiveQueue& queue);
// Queues `event`, or drops it when the ring is full (see above).
void receive_queue_push(SerialReceiveQueue& queue, SerialEvent event);
// Takes the oldest event; false when the queue is empty.
bool receive_queue_take(SerialReceiveQueue& queue, SerialEvent& event);

// The queue of the open port, shared by the backends.
SerialReceiveQueue& serial_receive_queue();
