// The board's nodes and the levels they give the chip's pins.
#include "chip/board.h"

namespace sim {

namespace {

constexpr uint32_t bit(uint8_t pin) {
    return uint32_t{1} << pin;
}

// The pins each port's bits stand for on the board.
constexpr uint32_t port_pins(uint8_t port, uint8_t bits) {
    return uint32_t{bits} << (8 * port);
}

// Connected pins as nodes: each pin's reach, found by walking its links,
// kept once for each node of two pins or more.
void find_nodes(Board& board) {
    board.node_count = 0;
    uint32_t placed = 0;
    for (uint8_t pin = 0; pin < board_pin_count; ++pin) {
        if ((placed & bit(pin)) || board.links[pin] == 0) continue;
        uint32_t node = bit(pin);
        uint32_t grown = 0;
        while (grown != node) {
            grown = node;
            for (uint8_t other = 0; other < board_pin_count; ++other) {
                if (node & bit(other)) node |= board.links[other];
            }
        }
        placed |= node;
        board.nodes[board.node_count++] = node;
        board.touched |= node;
    }
}

}  // namespace

void board_drive(Board& board, uint8_t pin, bool high) {
    board.driven |= bit(pin);
    board.driven_high = high ? board.driven_high | bit(pin) : board.driven_high & ~bit(pin);
    board.touched |= bit(pin);
}

void board_connect(Board& board, uint8_t a, uint8_t b) {
    if (a == b) return;
    board.links[a] |= bit(b);
    board.links[b] |= bit(a);
    find_nodes(board);
}

void board_disconnect(Board& board, uint8_t a, uint8_t b) {
    board.links[a] &= ~bit(b);
    board.links[b] &= ~bit(a);
    find_nodes(board);
}

bool board_connected(const Board& board, uint8_t a, uint8_t b) {
    return (board.links[a] & bit(b)) != 0;
}

uint32_t board_levels(const Cpu& cpu, const Board& board) {
    uint32_t outputs = 0;
    uint32_t latches = 0;
    for (uint8_t port = 0; port < port_count; ++port) {
        const uint8_t pins = port_pin_mask[port];
        outputs |= port_pins(port, cpu.memory[port_a_direction + port] & pins);
        latches |= port_pins(port, cpu.port_latch[port] & pins);
    }
    const uint32_t driven_low = board.driven & ~board.driven_high;
    const uint32_t low = (outputs & ~latches) | driven_low;
    const uint32_t high = (outputs & latches) | (board.driven & board.driven_high);
    // A pin on its own: the level driven on it, else its pull.
    uint32_t levels = (board.driven & board.driven_high) | (~board.driven & ~board.pull_low);
    for (uint8_t k = 0; k < board.node_count; ++k) {
        const uint32_t node = board.nodes[k];
        const bool level_high =
            (node & low) ? false : (node & high) ? true : (node & board.pull_low) == 0;
        levels = level_high ? levels | node : levels & ~node;
    }
    return levels & (bit(board_pin_count) - 1);
}

void board_resolve(Cpu& cpu, const Board& board) {
    const uint32_t levels = board_levels(cpu, board);
    const uint32_t touched = board.touched | board.pull_low;
    for (uint8_t port = 0; port < port_count; ++port) {
        const auto said = static_cast<uint8_t>((touched >> (8 * port)) & port_pin_mask[port]);
        if (said == 0) continue;
        const auto wanted = static_cast<uint8_t>(levels >> (8 * port));
        const uint8_t now = cpu_input_levels(cpu, port);
        const auto next = static_cast<uint8_t>((now & ~said) | (wanted & said));
        if (next != now) cpu_set_input_levels(cpu, port, next);
    }
    if (touched & bit(board_irq_pin)) {
        const bool high = (levels & bit(board_irq_pin)) != 0;
        if (high != cpu_irq_pin_high(cpu)) cpu_set_irq_pin(cpu, high);
    }
    if (touched & bit(board_timer_pin)) {
        const bool high = (levels & bit(board_timer_pin)) != 0;
        if (high != cpu_timer_pin_high(cpu)) cpu_set_timer_pin(cpu, high);
    }
}

}  // namespace sim
