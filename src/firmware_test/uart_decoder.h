// A serial line's receiver on one of the chip's pins, for `quillmor-unit run
// --uart-out PIN:BAUD`: it decodes 8N1 frames (idle high, a start bit, eight
// data bits from bit 0, a stop bit) from the pin's level as the run goes.
//
// It is told the pin's level at each instruction boundary and at each
// stimulus event (uart_observe) and works from the edges: a falling edge on
// the idle line begins a frame, and each bit is read at the middle of its
// time from that edge, (n + 1/2) bit times on, worked out exactly in cycles.
// A start bit read high is a glitch and no frame; a stop bit read low is a
// framing error (the byte is kept, as a UART's receive register keeps it,
// and a warning says when). In each frame the last edge before the stop bit
// measures the sender's rate: more than 5% from BAUD is a warning too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chip/chip.h"
#include "chip/cpu.h"

namespace sim {

struct UartWarning {
    uint64_t cycle;  // cycles from the start of the run
    std::string text;
};

struct UartDecoder {
    uint8_t port;  // the pin: port 0-2 and bit
    uint8_t bit;
    uint64_t baud;
    uint64_t instruction_hz;
    uint64_t origin;  // cpu.cycles at the start of the run
    bool level;       // as last seen
    bool in_frame;
    uint64_t frame_start;     // the cycle of the start bit's falling edge
    uint8_t next_sample;      // 0: the start bit ... 9: the stop bit
    uint8_t shift;            // the data bits read so far
    uint64_t last_edge;       // the frame's last edge after its start, 0: none
    std::string bytes;        // decoded so far
    std::vector<UartWarning> warnings;
};

// Starts the receiver on bit `bit` of port `port`, at the pin's level now.
void uart_start(UartDecoder& uart, const Cpu& cpu, uint8_t port, uint8_t bit, uint64_t baud,
                uint64_t instruction_hz);
// The pin's level changed to `high` at `cycle` (not before the last one).
void uart_edge(UartDecoder& uart, uint64_t cycle, bool high);
// Reads the pin at `cycle`: called after each step and each stimulus event.
inline void uart_observe(UartDecoder& uart, const Cpu& cpu, uint64_t cycle) {
    const bool high = ((cpu.memory[uart.port] >> uart.bit) & 1) != 0;
    if (high != uart.level) uart_edge(uart, cycle, high);
}
// The run ended at `cycle`: reads what is left of a frame up to then.
void uart_finish(UartDecoder& uart, uint64_t cycle);

// "4F4B0D0A", and the bytes as a quoted text: "OK\r\n".
std::string uart_hex(const std::string& bytes);

}  // namespace sim
