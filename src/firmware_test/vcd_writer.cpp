// The value change dump's header, its signals and their changes.
#include "firmware_test/vcd_writer.h"

#include "base/version.h"
#include "chip/chip.h"

namespace sim {

namespace {

enum class Source : uint8_t {
    pins_a,
    pins_b,
    pins_c,  // outside levels of a port
    ddr_a,
    ddr_b,
    ddr_c,
    irq_pin,
    timer_pin,
    timer_count,
    timer_request,
    interrupt_mask,
    program_counter,
};

struct Signal {
    const char* name;
    uint8_t width;  // 1: a wire for bit `bit` of the source
    Source source;
    uint8_t bit;
};

constexpr Signal signals[] = {
    {"PA0", 1, Source::pins_a, 0},
    {"PA1", 1, Source::pins_a, 1},
    {"PA2", 1, Source::pins_a, 2},
    {"PA3", 1, Source::pins_a, 3},
    {"PA4", 1, Source::pins_a, 4},
    {"PA5", 1, Source::pins_a, 5},
    {"PA6", 1, Source::pins_a, 6},
    {"PA7", 1, Source::pins_a, 7},
    {"PB0", 1, Source::pins_b, 0},
    {"PB1", 1, Source::pins_b, 1},
    {"PB2", 1, Source::pins_b, 2},
    {"PB3", 1, Source::pins_b, 3},
    {"PB4", 1, Source::pins_b, 4},
    {"PB5", 1, Source::pins_b, 5},
    {"PB6", 1, Source::pins_b, 6},
    {"PB7", 1, Source::pins_b, 7},
    {"PC0", 1, Source::pins_c, 0},
    {"PC1", 1, Source::pins_c, 1},
    {"PC2", 1, Source::pins_c, 2},
    {"PC3", 1, Source::pins_c, 3},
    {"PORTA", 8, Source::pins_a, 0},
    {"PORTB", 8, Source::pins_b, 0},
    {"PORTC", 4, Source::pins_c, 0},
    {"DDRA", 8, Source::ddr_a, 0},
    {"DDRB", 8, Source::ddr_b, 0},
    {"DDRC", 4, Source::ddr_c, 0},
    {"IRQ", 1, Source::irq_pin, 0},
    {"TIMER", 1, Source::timer_pin, 0},
    {"TDR", 8, Source::timer_count, 0},
    {"TIR", 1, Source::timer_request, 0},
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
            return cpu_read(cpu, timer_data);
        case Source::timer_request:
            return (cpu_read(cpu, timer_control) & tcr_request) != 0;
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

// The eight binary digits of each byte, for the vectors' values.
struct BinaryDigits {
    char text[256][8];
    constexpr BinaryDigits() : text() {
        for (int value = 0; value < 256; ++value) {
            for (int bit = 0; bit < 8; ++bit) {
                text[value][7 - bit] = static_cast<char>('0' + ((value >> bit) & 1));
            }
        }
    }
};
constexpr BinaryDigits binary_digits;

// A value change, "1X" or "b0101 X", and its line end; returns its length.
size_t value_text(const Signal& signal, uint32_t index, uint16_t value, char* text) {
    size_t length = 0;
    if (signal.width == 1) {
        text[length++] = static_cast<char>('0' + value);
    } else if (signal.width == 8) {
        text[length++] = 'b';
        std::memcpy(text + length, binary_digits.text[value & 0xFF], 8);
        length += 8;
        text[length++] = ' ';
    } else {
        text[length++] = 'b';
        for (int bit = signal.width - 1; bit >= 0; --bit) {
            text[length++] = static_cast<char>('0' + ((value >> bit) & 1));
        }
        text[length++] = ' ';
    }
    text[length++] = identifier(index);
    text[length++] = '\n';
    return length;
}

// "00" to "99", for writing times two digits at a time.
struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text() {
        for (int k = 0; k < 100; ++k) {
            text[2 * k] = static_cast<char>('0' + k / 10);
            text[2 * k + 1] = static_cast<char>('0' + k % 10);
        }
    }
};
constexpr DigitPairs digit_pairs;

// The number of decimal digits of a value.
size_t decimal_length(uint64_t value) {
    size_t length = 1;
    for (uint64_t bound = 10; length < 20 && value >= bound; bound *= 10) ++length;
    return length;
}

// "#TIME" and its line end; returns its length (at most 22). The digits are
// written in place from the last, two at a time.
size_t time_text(uint64_t time, char* text) {
    const size_t count = decimal_length(time);
    text[0] = '#';
    size_t at = count + 1;
    while (time >= 100) {
        const auto pair = static_cast<size_t>(time % 100);
        time /= 100;
        at -= 2;
        text[at] = digit_pairs.text[2 * pair];
        text[at + 1] = digit_pairs.text[2 * pair + 1];
    }
    if (time >= 10) {
        text[1] = digit_pairs.text[2 * time];
        text[2] = digit_pairs.text[2 * time + 1];
    } else {
        text[1] = static_cast<char>('0' + time);
    }
    text[1 + count] = '\n';
    return count + 2;
}

void flush(VcdWriter& vcd) {
    if (vcd.used > 0) vcd.sink.write(vcd.sink.context, vcd.block, vcd.used);
    vcd.used = 0;
}

void put(VcdWriter& vcd, const char* text, size_t length) {
    if (vcd.used + length > sizeof vcd.block) flush(vcd);
    if (length > sizeof vcd.block) {
        vcd.sink.write(vcd.sink.context, text, length);
        return;
    }
    std::memcpy(vcd.block + vcd.used, text, length);
    vcd.used += length;
}

// A change's text is at most change_text_size bytes (a time, 22, and a
// value, 15); it is written straight into the block, which keeps that much
// room at its end.
constexpr size_t change_text_size = 48;
char* change_room(VcdWriter& vcd) {
    if (vcd.used + change_text_size > sizeof vcd.block) flush(vcd);
    return vcd.block + vcd.used;
}

void put(VcdWriter& vcd, const std::string& text) {
    put(vcd, text.data(), text.size());
}

void put_value(VcdWriter& vcd, const Signal& signal, uint32_t index, uint16_t value) {
    char text[24];
    put(vcd, text, value_text(signal, index, value, text));
}

void put_time(VcdWriter& vcd, uint64_t time) {
    char text[32];
    put(vcd, text, time_text(time, text));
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
    vcd.used = 0;
    vcd.crystal_hz = crystal_hz;
    vcd.units_per_cycle = 0;
    if (exact_exponent(crystal_hz, vcd.units_per_cycle) < 0) vcd.units_per_cycle = 0;
    vcd.with_pc = with_pc;
    vcd.signal_count = with_pc ? signal_count_with_pc : signal_count_with_pc - 1;
    std::string out = "$version quillmor-unit ";
    out += quillmor_version;
    out += " $end\n$timescale " + vcd_timescale(crystal_hz) + " $end\n";
    out += "$scope module mc68705p3 $end\n";
    for (uint32_t k = 0; k < vcd.signal_count; ++k) {
        const Signal& signal = signals[k];
        out +=
            "$var wire " + std::to_string(signal.width) + " " + identifier(k) + " " + signal.name;
        if (signal.width > 1) out += " [" + std::to_string(signal.width - 1) + ":0]";
        out += " $end\n";
    }
    out += "$upscope $end\n$enddefinitions $end\n";
    put(vcd, out);
    vcd.last_time = time_of(vcd, cpu.cycles);
    put_time(vcd, vcd.last_time);
    put(vcd, std::string("$dumpvars\n"));
    for (uint32_t k = 0; k < vcd.signal_count; ++k) {
        vcd.values[k] = signal_value(cpu, signals[k]);
        put_value(vcd, signals[k], k, vcd.values[k]);
    }
    put(vcd, std::string("$end\n"));
    vcd_key(vcd, cpu, vcd.key_low, vcd.key_high);
}

namespace {

// The rows of the signals table that the records name.
constexpr uint32_t first_pin[port_count] = {0, 8, 16};
constexpr uint32_t port_vector[port_count] = {20, 21, 22};
constexpr uint32_t direction_vector[port_count] = {23, 24, 25};
constexpr uint32_t irq_signal = 26;
constexpr uint32_t timer_pin_signal = 27;
constexpr uint32_t timer_count_signal = 28;
constexpr uint32_t timer_request_signal = 29;
constexpr uint32_t interrupt_mask_signal = 30;
constexpr uint32_t program_counter_signal = 31;
static_assert(signals[first_pin[2]].source == Source::pins_c &&
              signals[port_vector[0]].width == 8 &&
              signals[direction_vector[2]].source == Source::ddr_c &&
              signals[irq_signal].source == Source::irq_pin &&
              signals[timer_pin_signal].source == Source::timer_pin &&
              signals[timer_count_signal].source == Source::timer_count &&
              signals[timer_request_signal].source == Source::timer_request &&
              signals[interrupt_mask_signal].source == Source::interrupt_mask &&
              signals[program_counter_signal].source == Source::program_counter);

// Writes signal k's value at `time` (never before the last time written)
// when it differs from the last one written.
void change(VcdWriter& vcd, uint32_t k, uint16_t value, uint64_t time) {
    if (value == vcd.values[k]) return;
    char* const text = change_room(vcd);
    size_t length = 0;
    if (time != vcd.last_time) {
        length = time_text(time, text);
        vcd.last_time = time;
    }
    vcd.values[k] = value;
    length += value_text(signals[k], k, value, text + length);
    vcd.used += length;
}

uint64_t time_at(const VcdWriter& vcd, uint64_t cycle) {
    const uint64_t time = time_of(vcd, cycle);
    return time < vcd.last_time ? vcd.last_time : time;
}

// A port's pins, each wire and the vector; `outputs` marks the bits that
// keep the value last written.
void change_port(VcdWriter& vcd, const Cpu& cpu, uint8_t port, uint8_t outputs, uint64_t time) {
    const uint8_t mask = port_pin_mask[port];
    const auto levels = static_cast<uint8_t>(cpu_pin_levels(cpu, port) & mask);
    const uint32_t pins = port == 2 ? 4 : 8;
    for (uint32_t bit = 0; bit < pins; ++bit) {
        const uint32_t k = first_pin[port] + bit;
        if (outputs & (1u << bit)) continue;
        change(vcd, k, static_cast<uint16_t>((levels >> bit) & 1), time);
    }
    const uint32_t k = port_vector[port];
    change(vcd, k, static_cast<uint16_t>((vcd.values[k] & outputs) | (levels & ~outputs)), time);
}

}  // namespace

void vcd_record(VcdWriter& vcd, const Cpu& cpu, uint64_t cycle) {
    uint64_t low;
    uint64_t high;
    vcd_key(vcd, cpu, low, high);
    const uint64_t changed_low = low ^ vcd.key_low;
    const uint64_t changed_high = high ^ vcd.key_high;
    vcd.key_low = low;
    vcd.key_high = high;
    const uint64_t time = time_at(vcd, cycle);
    for (uint8_t port = 0; port < port_count; ++port) {
        if ((changed_low >> (8 * port)) & 0xFF) change_port(vcd, cpu, port, 0, time);
        if ((changed_low >> (8 * (4 + port))) & 0xFF) {
            change(vcd, direction_vector[port],
                   cpu.memory[port_a_direction + port] & port_pin_mask[port], time);
        }
    }
    if (changed_high & 0xFF) change(vcd, timer_count_signal, cpu_read(cpu, timer_data), time);
    if (changed_high & 0xFF00) {
        change(vcd, timer_request_signal, (cpu_read(cpu, timer_control) & tcr_request) != 0, time);
    }
    if (changed_high >> 56) {
        change(vcd, interrupt_mask_signal, (cpu.cc & cc_interrupt_mask) != 0, time);
    }
    if (vcd.with_pc && ((changed_high >> 40) & address_mask)) {
        change(vcd, program_counter_signal, cpu.pc, time);
    }
}

void vcd_record_inputs(VcdWriter& vcd, const Cpu& cpu, uint64_t cycle) {
    const uint64_t time = time_at(vcd, cycle);
    change(vcd, irq_signal, cpu.irq_pin_high, time);
    change(vcd, timer_pin_signal, cpu.timer_pin_high, time);
    // The output bits keep what was written; they change at the
    // instruction's end (vcd_record, which finds the port's byte changed).
    for (uint8_t port = 0; port < port_count; ++port) {
        change_port(vcd, cpu, port, cpu.memory[port_a_direction + port], time);
    }
}

void vcd_finish(VcdWriter& vcd, const Cpu& cpu) {
    vcd_record(vcd, cpu, cpu.cycles);
    const uint64_t end = time_of(vcd, cpu.cycles);
    if (end > vcd.last_time) {
        put_time(vcd, end);
        vcd.last_time = end;
    }
    flush(vcd);
}

}  // namespace sim
