#include "serial/serial_receive_queue.h"

void receive_queue_clear(SerialReceiveQueue& queue) {
    queue.first = 0;
    queue.count = 0;
    queue.overrun_marked = false;
}

void receive_queue_push(SerialReceiveQueue& queue, SerialEvent event) {
    if (queue.count + 1 >= serial_queue_capacity) {
        if (queue.overrun_marked) return;
        event = SerialEvent{0, true};
        queue.overrun_marked = true;
    } else {
        queue.overrun_marked = false;
    }
    queue.events[(queue.first + queue.count) % serial_queue_capacity] = event;
    ++queue.count;
}

bool receive_queue_take(SerialReceiveQueue& queue, SerialEvent& event) {
    if (queue.count == 0) return false;
    event = queue.events[queue.first];
    queue.first = (queue.first + 1) % serial_queue_capacity;
    --queue.count;
    return true;
}
