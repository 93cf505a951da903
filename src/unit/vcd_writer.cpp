// The value change dump's header, its signals and their changes.
#include "unit/vcd_writer.h"

#include "base/version.h"
#include "unit/pins.h"

namespace sim {

namespace {

enum class Source : uint8_t {
    pins_a, pins_b, pins_c,  // outside levels of a port
    ddr_a, ddr_b, ddr_c,
    irq_pin, timer_pin,
    timer_count, timer_request, interrupt_mask,
    program_counter,
};

struct Signal {
    const char* name;
    uint8_t width;  // 1: a wire for bit `bit` of the source
    Source source;
    uint8_t bit;
};

constexpr Signal signals[] = {
    {"PA0", 1, Source::pins_a, 0}, {"PA1", 1, Source::pins_a, 1}, {"PA2", 1, Source::pins_a, 2},
    {"PA3", 1, Source::pins_a, 3}, {"PA4", 1, Source::pins_a, 4}, {"PA5", 1, Source::pins_a, 5},
    {"PA6", 1, Source::pins_a, 6}, {"PA7", 1, Source::pins_a, 7}, {"PB0", 1, Source::pins_b, 0},
    {"PB1", 1, Source::pins_b, 1}, {"PB2", 1, Source::pins_b, 2}, {"PB3", 1, Source::pins_b, 3},
    {"PB4", 1, Source::pins_b, 4}, {"PB5", 1, Source::pins_b, 5}, {"PB6", 1, Source::pins_b, 6},
    {"PB7", 1, Source::pins_b, 7}, {"PC0", 1, Source::pins_c, 0}, {"PC1", 1, Source::pins_c, 1},
    {"PC2", 1, Source::pins_c, 2}, {"PC3", 1, Source::pins_c, 3},
    {"PORTA", 8, Source::pins_a, 0}, {"PORTB", 8, Source::pins_b, 0},
    {"PORTC", 4, Source::pins_c, 0},
    {"DDRA", 8, Source::ddr_a, 0}, {"DDRB", 8, Source::ddr_b, 0}, {"DDRC", 4, Source::ddr_c, 0},
    {"IRQ", 1, Source::irq_pin, 0}, {"TIMER", 1, Source::timer_pin, 0},
    {"TDR", 8, Source::timer_count, 0}, {"TIR", 1, Source::timer_request, 0},
    {"I", 1, Source::interrupt_mask, 0},
    {"PC", 11, Source::program_counter, 0},  // only with the program counter asked for
};
constexpr uint32_t signal_count_with_pc = sizeof signals / sizeof signals[0];
static_assert(signal_count_with_pc <= vcd_signal_limit);

uint16_t source_value(const Cpu& cpu, Source source) {
    switch (source) {
        case Source::pins_a:
            return cpu_pin_levels(cpu, 0);
        case Source::pins_b:
            return cpu_pin_levels(cpu, 1);
        case Source::pins_c:
            return cpu_pin_levels(cpu, 2) & port_pin_mask[2];
        case Source::ddr_a:
            return cpu.memory[port_a_direction];
        case Source::ddr_b:
            return cpu.memory[port_b_direction];
        case Source::ddr_c:
            return cpu.memory[port_c_direction] & 0x0F;
        case Source::irq_pin:
            return cpu.irq_pin_high;
        case Source::timer_pin:
            return cpu.timer_pin_high;
        case Source::timer_count:
            return cpu.memory[timer_data];
        case Source::timer_request:
            return (cpu.memory[timer_control] & tcr_request) != 0;
        case Source::interrupt_mask:
            return (cpu.cc & cc_interrupt_mask) != 0;
        case Source::program_counter:
            return cpu.pc;
    }
    return 0;
}

uint16_t signal_value(const Cpu& cpu, const Signal& signal) {
    const uint16_t value = source_value(cpu, signal.source);
    return signal.width == 1 ? (value >> signal.bit) & 1 : value;
}

// Letters only: some readers take a '#' or '$' in an identifier for a time
// or a keyword.
char identifier(uint32_t index) {
    return static_cast<char>(index < 26 ? 'A' + index : 'a' + (index - 26));
}

void put_value(std::string& out, const Signal& signal, uint32_t index, uint16_t value) {
    if (signal.width == 1) {
        out += static_cast<char>('0' + value);
    } else {
        out += 'b';
        for (int bit = signal.width - 1; bit >= 0; --bit) out += static_cast<char>('0' + ((value >> bit) & 1));
        out += ' ';
    }
    out += identifier(index);
    out += '\n';
}

void put_decimal(std::string& out, uint64_t value) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) out += digits[--count];
}

// Units of 10^-k s, k = 0..15: the coarsest in which a cycle (4 / crystal
// seconds) is a whole number of units. Returns k, or -1 when there is none.
int exact_exponent(uint64_t crystal_hz, uint64_t& units_per_cycle) {
    unsigned __int128 numerator = 4;
    for (int k = 0; k <= 15; ++k, numerator *= 10) {
        if (numerator % crystal_hz == 0) {
            units_per_cycle = static_cast<uint64_t>(numerator / crystal_hz);
            return k;
        }
    }
    return -1;
}

uint64_t time_of(const VcdWriter& vcd, uint64_t cycle) {
    if (vcd.units_per_cycle != 0) return cycle * vcd.units_per_cycle;
    const unsigned __int128 picoseconds =
        (static_cast<unsigned __int128>(cycle) * 4'000'000'000'000ULL + vcd.crystal_hz / 2) /
        vcd.crystal_hz;
    return static_cast<uint64_t>(picoseconds);
}

void flush_if_full(VcdWriter& vcd) {
    if (vcd.buffer.size() < (1u << 16)) return;
    vcd.sink.write(vcd.sink.context, vcd.buffer.data(), vcd.buffer.size());
    vcd.buffer.clear();
}

}  // namespace

std::string vcd_timescale(uint64_t crystal_hz) {
    uint64_t units = 0;
    int k = exact_exponent(crystal_hz, units);
    if (k < 0) k = 12;
    static const char* const names[] = {"s", "ms", "us", "ns", "ps", "fs"};
    const int group = (k + 2) / 3;  // 1 ms is k = 3; 100 us is k = 4
    std::string text = "1";
    for (int zeros = group * 3 - k; zeros > 0; --zeros) text += '0';
    return text + " " + names[group];
}

void vcd_start(VcdWriter& vcd, const Cpu& cpu, uint64_t crystal_hz, bool with_pc,
               const TraceSink& sink) {
    vcd.sink = sink;
    vcd.buffer.clear();
    vcd.buffer.reserve(1u << 17);
    vcd.crystal_hz = crystal_hz;
    vcd.units_per_cycle = 0;
    if (exact_exponent(crystal_hz, vcd.units_per_cycle) < 0) vcd.units_per_cycle = 0;
    vcd.with_pc = with_pc;
    vcd.signal_count = with_pc ? signal_count_with_pc : signal_count_with_pc - 1;
    std::string& out = vcd.buffer;
    out += "$version quillmor-unit ";
    out += quillmor_version;
    out += " $end\n$timescale " + vcd_timescale(crystal_hz) + " $end\n";
    out += "$scope module mc68705p3 $end\n";
    for (uint32_t k = 0; k < vcd.signal_count; ++k) {
        const Signal& signal = signals[k];
        out += "$var wire " + std::to_string(signal.width) + " " + identifier(k) + " " +
               signal.name;
        if (signal.width > 1) out += " [" + std::to_string(signal.width - 1) + ":0]";
        out += " $end\n";
    }
    out += "$upscope $end\n$enddefinitions $end\n";
    vcd.last_time = time_of(vcd, cpu.cycles);
    out += '#';
    put_decimal(out, vcd.last_time);
    out += "\n$dumpvars\n";
    for (uint32_t k = 0; k < vcd.signal_count; ++k) {
        vcd.values[k] = signal_value(cpu, signals[k]);
        put_value(out, signals[k], k, vcd.values[k]);
    }
    out += "$end\n";
    vcd_key(vcd, cpu, vcd.key_low, vcd.key_high);
}

namespace {

// Writes the signals whose value differs, at `cycle`; with `inputs_only`,
// only the pins' input bits and the interrupt and timer pins.
void record(VcdWriter& vcd, const Cpu& cpu, uint64_t cycle, bool inputs_only) {
    uint64_t time = time_of(vcd, cycle);
    if (time < vcd.last_time) time = vcd.last_time;
    bool stamped = false;
    for (uint32_t k = 0; k < vcd.signal_count; ++k) {
        const Signal& signal = signals[k];
        uint16_t value = signal_value(cpu, signal);
        if (inputs_only) {
            const auto source = static_cast<uint8_t>(signal.source);
            if (source <= static_cast<uint8_t>(Source::pins_c)) {
                // The output bits keep what was written; they change at the
                // instruction's end.
                const uint16_t outputs =
                    static_cast<uint16_t>(cpu.memory[port_a_direction + source] >> signal.bit);
                value = static_cast<uint16_t>((vcd.values[k] & outputs) | (value & ~outputs));
            } else if (signal.source != Source::irq_pin && signal.source != Source::timer_pin) {
                continue;
            }
        }
        if (value == vcd.values[k]) continue;
        if (!stamped && time != vcd.last_time) {
            vcd.buffer += '#';
            put_decimal(vcd.buffer, time);
            vcd.buffer += '\n';
            vcd.last_time = time;
        }
        stamped = true;
        vcd.values[k] = value;
        put_value(vcd.buffer, signal, k, value);
    }
    flush_if_full(vcd);
}

}  // namespace

void vcd_record(VcdWriter& vcd, const Cpu& cpu, uint64_t cycle) {
    vcd_key(vcd, cpu, vcd.key_low, vcd.key_high);
    record(vcd, cpu, cycle, false);
}

void vcd_record_inputs(VcdWriter& vcd, const Cpu& cpu, uint64_t cycle) {
    record(vcd, cpu, cycle, true);
}

void vcd_finish(VcdWriter& vcd, const Cpu& cpu) {
    vcd_record(vcd, cpu, cpu.cycles);
    const uint64_t end = time_of(vcd, cpu.cycles);
    if (end > vcd.last_time) {
        vcd.buffer += '#';
        put_decimal(vcd.buffer, end);
        vcd.buffer += '\n';
        vcd.last_time = end;
    }
    if (!vcd.buffer.empty()) vcd.sink.write(vcd.sink.context, vcd.buffer.data(), vcd.buffer.size());
    vcd.buffer.clear();
}

}  // namespace sim
