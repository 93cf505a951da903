// Fuzzing the stimulus reader: any text is read or refused with a line
// inside the text; what is read keeps its times in order and its values
// inside their pins, and a program run with it for a bounded number of
// cycles applies every event that came due.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chip/chip.h"
#include "chip/stimulus.h"

using namespace sim;

namespace {

constexpr uint64_t run_cycles = 20'000;

void check(bool condition) {
    if (!condition) std::abort();
}

uint32_t line_count(const std::string& text) {
    uint32_t lines = 1;
    for (const char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Stimulus stimulus;
    StimulusError error{};
    if (!parse_stimulus(text, default_crystal_hz, stimulus, error)) {
        check(error.line >= 1 && error.line <= line_count(text));
        check(!error.message.empty());
        check(stimulus.events.empty());
        return 0;
    }
    uint64_t previous = 0;
    for (const StimulusEvent& event : stimulus.events) {
        check(event.cycle >= previous);
        previous = event.cycle;
        switch (event.target) {
            case StimulusTarget::pin:
                check(event.port < port_count && event.bit < 8);
                check((port_pin_mask[event.port] >> event.bit) & 1);
                check(event.value <= 1);
                break;
            case StimulusTarget::port:
                check(event.port < port_count);
                check((event.value & ~port_pin_mask[event.port]) == 0);
                break;
            default:
                check(event.value <= 1);
                break;
        }
    }
    // BRA * with the timer counting the pin's edges, interrupts on.
    static Cpu cpu;
    cpu_power_on(cpu);
    cpu_store_by_unit(cpu, 0x100, 0x20);
    cpu_store_by_unit(cpu, 0x101, 0xFE);
    cpu_store_by_unit(cpu, external_interrupt_vector, 0x01);
    cpu_store_by_unit(cpu, timer_vector, 0x01);
    cpu_store_by_unit(cpu, timer_control, tcr_external_input | tcr_external_enable);
    cpu.pc = 0x100;
    cpu.cc = cc_always_set;
    RunLimits limits{UINT64_MAX, run_cycles, nullptr, 0, -1};
    stimulus_run(cpu, limits, stimulus);
    check(cpu.cycles >= run_cycles);
    check(stimulus_next_cycle(stimulus) > cpu.cycles);
    return 0;
}
