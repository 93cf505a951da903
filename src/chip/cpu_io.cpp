// Power-on, reset, the memory map's write rules and the pins of the
// simulated MC68705P3.
#include <cstring>

#include "chip/chip.h"
#include "chip/cpu.h"
#include "chip/cpu_timer.h"

namespace sim {

namespace {

void log_port_write(Cpu& cpu, uint16_t port, uint8_t value) {
    PortWrite& entry = cpu.port_log[cpu.port_write_count % port_log_capacity];
    entry = {cpu.cycles, static_cast<uint8_t>(port), value};
    ++cpu.port_write_count;
}

// Writes a register (0x000-0x00F). Returns whether the address holds one.
bool store_register(Cpu& cpu, uint16_t address, uint8_t value) {
    switch (address) {
        case port_a_data:
        case port_b_data:
        case port_c_data: {
            // A write reaches the latch; a read gives the pins' side.
            const auto port = static_cast<uint8_t>(address - port_a_data);
            cpu.port_latch[port] = value & port_pin_mask[port];
            cpu_refresh_port(cpu, port);
            return true;
        }
        case port_a_direction:
        case port_b_direction:
        case port_c_direction: {
            cpu.memory[address] = value;
            cpu_refresh_port(cpu, static_cast<uint8_t>(address - port_a_direction));
            return true;
        }
        case timer_data:
        case programming_control:
            cpu.memory[address] = value;
            return true;
        case timer_control:
            // PSC clears the prescaler and always reads back as 0.
            if (value & tcr_prescaler_clear) cpu.prescaler = 0;
            cpu.memory[address] = value & static_cast<uint8_t>(~tcr_prescaler_clear);
            return true;
        default:
            return false;  // unused register addresses read 0x00
    }
}

bool is_timer_register(uint16_t address) {
    return address == timer_data || address == timer_control;
}

// Whether machine cycles reach the timer now (chip/chip.h: TIN and TIE).
bool timer_counts_cycles(const Cpu& cpu) {
    const uint8_t control = cpu.memory[timer_control];
    if (control & tcr_external_input) return false;
    return !(control & tcr_external_enable) || cpu.timer_pin_high;
}

// Decrements from the count to zero: from zero it takes 256 to get there again.
uint32_t decrements_to_zero(const Cpu& cpu) {
    const uint8_t count = cpu.memory[timer_data];
    return count == 0 ? 256 : count;
}

bool in_bootstrap_rom(uint32_t address) {
    return address >= bootstrap_start && address <= bootstrap_end;
}

}  // namespace

void cpu_power_on(Cpu& cpu) {
    std::memset(&cpu, 0, sizeof cpu);
    cpu.cc = cc_always_set;
    cpu.irq_pin_high = true;
    cpu.timer_pin_high = true;
    for (uint8_t port = 0; port < port_count; ++port) {
        cpu.input_levels[port] = port_pin_mask[port];
    }
    cpu_reset(cpu);
}

void cpu_reset(Cpu& cpu) {
    cpu.cc |= cc_always_set | cc_interrupt_mask;
    cpu.sp = stack_top;
    cpu.pc = static_cast<uint16_t>((cpu.memory[reset_vector] << 8 | cpu.memory[reset_vector + 1]) &
                                   address_mask);
    cpu.memory[port_a_direction] = 0;
    cpu.memory[port_b_direction] = 0;
    cpu.memory[port_c_direction] = 0;
    for (uint8_t port = 0; port < port_count; ++port) cpu_refresh_port(cpu, port);
    cpu.memory[timer_data] = 0xFF;
    cpu.memory[timer_control] = tcr_mask;
    cpu.prescaler = 0;
    cpu.timer_write.pending = false;
    cpu.timer_cycles = cpu.cycles;
    cpu_timer_schedule(cpu);
    cpu.irq_latched = false;
}

void cpu_timer_schedule(Cpu& cpu) {
    if (cpu.timer_write.pending) {
        cpu.timer_due = 0;
        return;
    }
    if ((cpu.memory[timer_control] & tcr_request) || !timer_counts_cycles(cpu)) {
        cpu.timer_due = UINT64_MAX;
        return;
    }
    const uint32_t shift = cpu.memory[timer_control] & tcr_prescaler_select;
    const uint64_t cycles_to_zero = (uint64_t{decrements_to_zero(cpu)} << shift) - cpu.prescaler;
    cpu.timer_due = cpu.timer_cycles + cycles_to_zero;
}

void cpu_timer_update(Cpu& cpu) {
    cpu_timer_catch_up(cpu);
    if (cpu.timer_write.pending) {
        // The writing instruction's cycles have counted: the value lands now.
        cpu.timer_write.pending = false;
        store_register(cpu, cpu.timer_write.address, cpu.timer_write.value);
    }
    cpu_timer_schedule(cpu);
}

void cpu_set_irq_pin(Cpu& cpu, bool high) {
    if (cpu.irq_pin_high && !high) cpu.irq_latched = true;
    cpu.irq_pin_high = high;
}

void cpu_refresh_port(Cpu& cpu, uint8_t port) {
    if (port >= port_count) return;
    const uint8_t direction = cpu.memory[port_a_direction + port];
    const uint8_t pins = port_pin_mask[port];
    const auto levels = static_cast<uint8_t>((cpu.port_latch[port] & direction) |
                                             (cpu.input_levels[port] & ~direction));
    cpu.memory[port_a_data + port] = static_cast<uint8_t>((levels & pins) | ~pins);
}

void cpu_set_input_levels(Cpu& cpu, uint8_t port, uint8_t levels) {
    if (port >= port_count) return;
    cpu.input_levels[port] = levels & port_pin_mask[port];
    cpu_refresh_port(cpu, port);
}

uint8_t cpu_input_levels(const Cpu& cpu, uint8_t port) {
    return port < port_count ? cpu.input_levels[port] : 0;
}

uint8_t cpu_pin_levels(const Cpu& cpu, uint8_t port) {
    // memory[port] is kept as the pins show: a read of the port.
    return port < port_count ? cpu.memory[port_a_data + port] : 0;
}

uint8_t cpu_port_latch(const Cpu& cpu, uint8_t port) {
    return port < port_count ? cpu.port_latch[port] : 0;
}

uint8_t cpu_port_direction(const Cpu& cpu, uint8_t port) {
    return port < port_count ? cpu.memory[port_a_direction + port] : 0;
}

void cpu_set_timer_pin(Cpu& cpu, bool high) {
    // The cycles so far counted at the old level.
    cpu_timer_catch_up(cpu);
    const uint8_t mode = cpu.memory[timer_control] & (tcr_external_input | tcr_external_enable);
    const bool rising = !cpu.timer_pin_high && high;
    cpu.timer_pin_high = high;
    if (rising && mode == (tcr_external_input | tcr_external_enable)) cpu_count_timer_input(cpu, 1);
    cpu_timer_schedule(cpu);
}

bool cpu_store_by_unit(Cpu& cpu, uint32_t address, uint8_t value) {
    if (address >= address_space_size || in_bootstrap_rom(address)) return false;
    if (address < ram_start) {
        cpu_timer_catch_up(cpu);
        const bool stored = store_register(cpu, static_cast<uint16_t>(address), value);
        cpu_timer_schedule(cpu);
        return stored;
    }
    cpu.memory[address] = value;
    return true;
}

void cpu_store_by_program(Cpu& cpu, uint16_t address, uint8_t value) {
    if (address >= ram_start) {
        if (address <= ram_end) cpu.memory[address] = value;
        return;  // EPROM and ROM ignore a running program's writes
    }
    if (is_timer_register(address)) {
        cpu.timer_write = {true, address, value};
        cpu.timer_due = 0;  // stored once the instruction's cycles are counted
        return;
    }
    if (store_register(cpu, address, value) && address <= port_c_data) {
        log_port_write(cpu, address, value);
    }
}

}  // namespace sim
