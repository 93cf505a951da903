// The MC68705P3 address map as the simulated unit sees it: 2 KB with an
// 11-bit program counter, registers in the first 16 bytes, 112 bytes of RAM
// that also hold the stack, user EPROM, a bootstrap ROM that reads 0x00, and
// the four vectors at the top (high byte first).
#pragma once

#include <cstdint>

namespace sim {

constexpr uint16_t address_space_size = 0x800;
constexpr uint16_t address_mask = 0x7FF;

// Registers.
constexpr uint16_t port_a_data = 0x000;
constexpr uint16_t port_b_data = 0x001;
constexpr uint16_t port_c_data = 0x002;
// Ports A, B and C, numbered 0, 1 and 2 from port_a_data on.
constexpr uint8_t port_count = 3;
static_assert(port_c_data - port_a_data + 1 == port_count, "one data register a port");
constexpr uint16_t port_a_direction = 0x004;
constexpr uint16_t port_b_direction = 0x005;
constexpr uint16_t port_c_direction = 0x006;
constexpr uint16_t timer_data = 0x008;
constexpr uint16_t timer_control = 0x009;
constexpr uint16_t programming_control = 0x00B;

// RAM; the stack lives in its top 32 bytes.
constexpr uint16_t ram_start = 0x010;
constexpr uint16_t ram_end = 0x07F;
constexpr uint8_t stack_top = 0x7F;
constexpr uint8_t stack_bottom = 0x60;

// User EPROM (vectors included) and the bootstrap ROM inside it.
constexpr uint16_t eprom_start = 0x080;
constexpr uint16_t eprom_end = 0x7FF;
constexpr uint16_t bootstrap_start = 0x785;
constexpr uint16_t bootstrap_end = 0x7F7;

// Vectors, each two bytes, high byte first.
constexpr uint16_t timer_vector = 0x7F8;
constexpr uint16_t external_interrupt_vector = 0x7FA;
constexpr uint16_t swi_vector = 0x7FC;
constexpr uint16_t reset_vector = 0x7FE;

// Condition code register: 1 1 1 H I N Z C.
constexpr uint8_t cc_carry = 0x01;
constexpr uint8_t cc_zero = 0x02;
constexpr uint8_t cc_negative = 0x04;
constexpr uint8_t cc_interrupt_mask = 0x08;
constexpr uint8_t cc_half_carry = 0x10;
constexpr uint8_t cc_always_set = 0xE0;

// Timer control register bits.
constexpr uint8_t tcr_request = 0x80;          // TIR: the counter reached zero
constexpr uint8_t tcr_mask = 0x40;             // TIM: 1 masks the timer interrupt
constexpr uint8_t tcr_external_input = 0x20;   // TIN: not the internal clock (chip/chip.h)
constexpr uint8_t tcr_external_enable = 0x10;  // TIE: the timer pin gates or clocks the timer
constexpr uint8_t tcr_prescaler_clear = 0x08;  // PSC: write-only, reads 0
constexpr uint8_t tcr_prescaler_select = 0x07;

}  // namespace sim
