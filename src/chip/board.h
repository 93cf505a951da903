// The board around the chip: what a stimulus drives onto each pin, each
// input's pull level, and the connections between pins (a pressed key of a
// matrix, a jumper, a loopback). Pins are numbered 0-7 for PA0-PA7, 8-15
// for PB0-PB7, 16-19 for PC0-PC3, 20 for the interrupt pin and 21 for the
// timer pin.
//
// Connected pins make one node. On a node, every output of the chip drives
// its latch and every pin the stimulus drives its level; where several
// drivers meet, low wins (open collector, as a key matrix with pull-ups
// behaves); a node nothing drives has the pull level of its pins (low if
// any of them is pulled low, else high). A pin on its own reads the level
// the stimulus drives on it, else its pull level. Inputs read their node's
// level; an output shows its latch.
//
// board_resolve puts the levels on the chip's input pins; it touches only
// pins the board has had a say on (driven, pulled low or connected, now or
// before), so that the levels a run starts with stay where the board is
// silent. The outputs of the chip reach connected inputs when it is called
// again after they change (board_outputs_key).
#pragma once

#include <cstdint>
#include <cstring>

#include "chip/chip.h"
#include "chip/cpu.h"

namespace sim {

constexpr uint8_t board_pin_count = 22;
constexpr uint8_t board_irq_pin = 20;
constexpr uint8_t board_timer_pin = 21;

// The board's number of bit `bit` of port `port` (0 = A, 1 = B, 2 = C).
constexpr uint8_t board_pin(uint8_t port, uint8_t bit) {
    return static_cast<uint8_t>(port * 8 + bit);
}

struct Board {
    uint32_t driven = 0;       // pins the stimulus drives
    uint32_t driven_high = 0;  // of them, those it drives high
    uint32_t pull_low = 0;     // pins pulled low; the others are pulled high
    uint32_t touched = 0;      // pins the board has had a say on
    // The pins each pin is connected to, and the nodes of two pins or more.
    uint32_t links[board_pin_count] = {};
    uint32_t nodes[board_pin_count / 2] = {};
    uint8_t node_count = 0;
};

// A level the stimulus drives onto a pin, from now on.
void board_drive(Board& board, uint8_t pin, bool high);
// Connects two pins, or ends their connection.
void board_connect(Board& board, uint8_t a, uint8_t b);
void board_disconnect(Board& board, uint8_t a, uint8_t b);
bool board_connected(const Board& board, uint8_t a, uint8_t b);

// The level of each pin (bit n: pin n) the board gives the chip's inputs.
uint32_t board_levels(const Cpu& cpu, const Board& board);
// Puts those levels on the chip's input pins, the interrupt pin and the
// timer pin, where the board has had a say.
void board_resolve(Cpu& cpu, const Board& board);

// The chip's outputs as connected inputs see them: the port latches and
// data direction registers. A change means board_resolve is due.
inline uint64_t board_outputs_key(const Cpu& cpu) {
    uint64_t key = 0;
    std::memcpy(&key, cpu.port_latch, 3);
    return key ^ (uint64_t{cpu.memory[port_a_direction]} << 24 |
                  uint64_t{cpu.memory[port_b_direction]} << 32 |
                  uint64_t{cpu.memory[port_c_direction]} << 40);
}

}  // namespace sim
