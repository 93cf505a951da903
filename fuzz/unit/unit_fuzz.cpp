// Fuzzing the simulated unit: random bytes and breaks at random times sent
// over the link, or a random memory image run by the CPU. Every run is
// bounded (simulated time, steps); the unit must never crash or hang, and
// its state must stay inside the machine's limits.
//
// Input: the first byte chooses. Even: link events, where 0xF1 t begins a
// break after t * 4 ms, 0xF2 t ends it after t * 4 ms, 0xF3 t lets t * 10 ms
// pass, 0xF0 b sends b itself, and any other byte is sent as it is. Odd:
// the next byte sets the interrupt pin's pattern, the rest is loaded from
// 0x000 on and run for up to 50000 steps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "chip/chip.h"
#include "unit/sim_link.h"

using namespace sim;

namespace {

// Time passes freely while no program runs; a running program gets at most
// this much of it (200000 cycles) in one input.
constexpr double max_running_seconds = 0.2;
constexpr uint64_t max_image_steps = 50'000;

void check(bool condition) {
    if (!condition) std::abort();
}

void check_cpu(const Cpu& cpu) {
    check(cpu.pc <= address_mask);
    check(cpu.sp >= stack_bottom && cpu.sp <= stack_top);
    check((cpu.cc & cc_always_set) == cc_always_set);
    for (uint16_t address = bootstrap_start; address <= bootstrap_end; ++address) {
        check(cpu.memory[address] == 0);
    }
}

// Whatever was due has happened: the next event lies ahead, or is now while
// a program runs.
void check_next_event(const Unit& unit) {
    const double next = unit_next_event_time(unit);
    if (unit.dialog == Dialog::running) {
        check(next == unit_time(unit));
    } else {
        check(next > unit_time(unit));
    }
}

void drain(Unit& unit) {
    uint8_t buffer[256];
    while (unit_take_output(unit, buffer, sizeof buffer) > 0) {
    }
}

void link_events(const uint8_t* data, size_t size) {
    static Unit unit;
    unit_reset_power_on(unit);
    double running = 0;
    auto pass = [&](double seconds) {
        if (unit.dialog != Dialog::running) return seconds;
        if (running + seconds > max_running_seconds) seconds = max_running_seconds - running;
        running += seconds;
        return seconds;
    };
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        const bool has_argument = byte >= 0xF0 && byte <= 0xF3 && i + 1 < size;
        const uint8_t argument = has_argument ? data[++i] : 0;
        switch (has_argument ? byte : 0) {
            case 0xF0:
                unit_receive_byte(unit, argument);
                break;
            case 0xF1:
                unit_break_begin(unit, unit_time(unit) + pass(argument * 0.004));
                break;
            case 0xF2:
                unit_break_end(unit, unit_time(unit) + pass(argument * 0.004));
                break;
            case 0xF3:
                unit_advance_time(unit, pass(argument * 0.01));
                break;
            default:
                unit_receive_byte(unit, byte);
                break;
        }
        check_cpu(unit.cpu);
        check_next_event(unit);
        check(unit_pending_output(unit) < 1'000'000);
        if (i % 64 == 0) drain(unit);
    }
    // Settles breaks, ends an upload wait and a silent load.
    unit_advance_time(unit, pass(2.5));
    check_cpu(unit.cpu);
    check_next_event(unit);
}

void memory_image(const uint8_t* data, size_t size) {
    static Cpu cpu;
    cpu_power_on(cpu);
    const uint8_t pin_pattern = size > 0 ? data[0] : 0;
    for (size_t i = 1; i < size && i - 1 < address_space_size; ++i) {
        cpu_store_by_unit(cpu, static_cast<uint32_t>(i - 1), data[i]);
    }
    cpu_reset(cpu);
    // Runs in eight slices, setting the pin from the pattern before each.
    for (int slice = 0; slice < 8; ++slice) {
        cpu_set_irq_pin(cpu, pin_pattern & (1u << slice));
        const RunResult result =
            cpu_run(cpu, {cpu.steps + max_image_steps / 8, UINT64_MAX, nullptr, 0, -1});
        check_cpu(cpu);
        if (result.stop == RunStop::illegal_opcode) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1) {
        memory_image(data + 1, size - 1);
    } else {
        link_events(data + 1, size - 1);
    }
    return 0;
}
