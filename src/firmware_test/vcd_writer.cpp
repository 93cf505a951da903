// The value change dump's header, its signals and their changes.
#include "firmware_test/vcd_writer.h"

#include "base/ascii.h"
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
    bool by_default;
};

constexpr Signal signals[] = {
    {"PA0", 1, Source::pins_a, 0, true},       {"PA1", 1, Source::pins_a, 1, true},
    {"PA2", 1, Source::pins_a, 2, true},       {"PA3", 1, Source::pins_a, 3, true},
    {"PA4", 1, Source::pins_a, 4, true},       {"PA5", 1, Source::pins_a, 5, true},
    {"PA6", 1, Source::pins_a, 6, true},       {"PA7", 1, Source::pins_a, 7, true},
    {"PB0", 1, Source::pins_b, 0, true},       {"PB1", 1, Source::pins_b, 1, true},
    {"PB2", 1, Source::pins_b, 2, true},       {"PB3", 1, Source::pins_b, 3, true},
    {"PB4", 1, Source::pins_b, 4, true},       {"PB5", 1, Source::pins_b, 5, true},
    {"PB6", 1, Source::pins_b, 6, true},       {"PB7", 1, Source::pins_b, 7, true},
    {"PC0", 1, Source::pins_c, 0, true},       {"PC1", 1, Source::pins_c, 1, true},
    {"PC2", 1, Source::pins_c, 2, true},       {"PC3", 1, Source::pins_c, 3, true},
    {"PORTA", 8, Source::pins_a, 0, false},    {"PORTB", 8, Source::pins_b, 0, false},
    {"PORTC", 4, Source::pins_c, 0, false},    {"DDRA", 8, Source::ddr_a, 0, false},
    {"DDRB", 8, Source::ddr_b, 0, false},      {"DDRC", 4, Source::ddr_c, 0, false},
    {"IRQ", 1, Source::irq_pin, 0, true},      {"TIMER", 1, Source::timer_pin, 0, true},
    {"TDR", 8, Source::timer_count, 0, false}, {"TIR", 1, Source::timer_request, 0, true},
    {"I", 1, Source::interrupt_mask, 0, true}, {"PC", 11, Source::program_counter, 0, false},
};
constexpr uint32_t signal_count = sizeof signals / sizeof signals[0];
static_assert(signal_count <= vcd_signal_limit);

constexpr bool same_name(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The row of the signal with this name, found in the table as the build
// compiles it (a name that is not there fails the build) and checked to
// show the source the records take it for.
constexpr uint32_t row_named(const char* name, Source source) {
    for (uint32_t k = 0; k < signal_count; ++k) {
        if (same_name(signals[k].name, name)) {
            return signals[k].source == source ? k : throw "a row of another source";
        }
    }
    throw "no such row";
}

// The rows of the signals table that the records name.
constexpr uint32_t first_pin[port_count] = {row_named("PA0", Source::pins_a),
                                            row_named("PB0", Source::pins_b),
                                            row_named("PC0", Source::pins_c)};
constexpr uint32_t port_vector[port_count] = {row_named("PORTA", Source::pins_a),
                                              row_named("PORTB", Source::pins_b),
                                              row_named("PORTC", Source::pins_c)};
constexpr uint32_t direction_vector[port_count] = {row_named("DDRA", Source::ddr_a),
                                                   row_named("DDRB", Source::ddr_b),
                                                   row_named("DDRC", Source::ddr_c)};
constexpr uint32_t irq_signal = row_named("IRQ", Source::irq_pin);
constexpr uint32_t timer_pin_signal = row_named("TIMER", Source::timer_pin);
constexpr uint32_t timer_count_signal = row_named("TDR", Source::timer_count);
constexpr uint32_t timer_request_signal = row_named("TIR", Source::timer_request);
constexpr uint32_t interrupt_mask_signal = row_named("I", Source::interrupt_mask);
constexpr uint32_t program_counter_signal = row_named("PC", Source::program_counter);

// A port's pins stand in one run of rows, bit 0 first.
constexpr bool pins_in_order() {
    for (uint8_t port = 0; port < port_count; ++port) {
        const uint8_t width = signals[port_vector[port]].width;
        for (uint8_t bit = 0; bit < width; ++bit) {
            const Signal& pin = signals[first_pin[port] + bit];
            if (pin.width != 1 || pin.source != signals[first_pin[port]].source || pin.bit != bit) {
                return false;
            }
        }
    }
    return true;
}
static_assert(pins_in_order());

constexpr uint64_t bit_of(uint32_t row) {
    return uint64_t{1} << row;
}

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

void put_time(VcdWriter& vcd, uint64_t time) {
    char text[32];
    put(vcd, text, time_text(time, text));
}

// The timescale's k: units of 10^-k s, the largest not above one cycle
// (4 / crystal s), at most 10^-9 s.
int timescale_exponent(uint64_t crystal_hz) {
    int k = 0;
    for (uint64_t units = 4; k < 9 && units < crystal_hz; units *= 10) ++k;
    return k;
}

uint64_t power_of_ten(int k) {
    uint64_t value = 1;
    while (k-- > 0) value *= 10;
    return value;
}

// The cycle's time in units, worked out exactly and rounded to the nearest.
uint64_t time_of(const VcdWriter& vcd, uint64_t cycle) {
    if (vcd.units_per_cycle != 0) return cycle * vcd.units_per_cycle;
    const unsigned __int128 units =
        (static_cast<unsigned __int128>(cycle) * vcd.scale + vcd.crystal_hz / 2) / vcd.crystal_hz;
    return static_cast<uint64_t>(units);
}

uint64_t window_time(const VcdWriter& vcd, uint64_t origin, uint64_t cycles) {
    if (cycles == UINT64_MAX || cycles > UINT64_MAX / 2 - origin) return UINT64_MAX;
    return time_of(vcd, origin + cycles);
}

// The bits of vcd_key each signal shows in.
void key_masks(uint64_t selected, uint64_t& low, uint64_t& high) {
    low = 0;
    high = 0;
    for (uint8_t port = 0; port < port_count; ++port) {
        uint64_t pins = bit_of(port_vector[port]);
        for (uint32_t bit = 0; bit < (port == 2 ? 4u : 8u); ++bit)
            pins |= bit_of(first_pin[port] + bit);
        if (selected & pins) low |= uint64_t{0xFF} << (8 * port);
        if (selected & bit_of(direction_vector[port])) low |= uint64_t{0xFF} << (8 * (4 + port));
    }
    if (selected & bit_of(timer_count_signal)) high |= 0xFF;
    if (selected & bit_of(timer_request_signal)) high |= 0xFF00;
    if (selected & bit_of(interrupt_mask_signal)) high |= uint64_t{cc_interrupt_mask} << 56;
    if (selected & bit_of(irq_signal)) high |= uint64_t{1} << 60;
    if (selected & bit_of(timer_pin_signal)) high |= uint64_t{1} << 61;
    if (selected & bit_of(program_counter_signal)) high |= uint64_t{address_mask} << 40;
}

// "$dumpvars", every shown signal's value, "$end", at the last time.
void open_window(VcdWriter& vcd) {
    vcd.opened = true;
    put_time(vcd, vcd.last_time);
    put(vcd, std::string("$dumpvars\n"));
    for (uint32_t k = 0; k < signal_count; ++k) {
        if (!(vcd.selected & bit_of(k))) continue;
        char text[24];
        put(vcd, text, value_text(signals[k], k, vcd.values[k], text));
    }
    put(vcd, std::string("$end\n"));
}

bool matches(std::string_view pattern, std::string_view name) {
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    // The '*' stands for one or more characters.
    const std::string_view before = pattern.substr(0, star);
    const std::string_view after = pattern.substr(star + 1);
    if (name.size() < before.size() + after.size() + 1) return false;
    return name.substr(0, before.size()) == before &&
           name.substr(name.size() - after.size()) == after;
}

}  // namespace

uint64_t vcd_default_signals() {
    uint64_t set = 0;
    for (uint32_t k = 0; k < signal_count; ++k) {
        if (signals[k].by_default) set |= bit_of(k);
    }
    return set;
}

uint64_t vcd_program_counter_signal() {
    return bit_of(program_counter_signal);
}

bool vcd_select(const std::string& list, uint64_t& selected, std::string& error) {
    selected = 0;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        std::string word = list.substr(start, comma == std::string::npos ? comma : comma - start);
        for (char& c : word) c = ascii_upper(c);
        uint64_t found = 0;
        if (word == "DEFAULT") {
            found = vcd_default_signals();
        } else {
            for (uint32_t k = 0; k < signal_count; ++k) {
                if (matches(word, signals[k].name)) found |= bit_of(k);
            }
        }
        if (found == 0) {
            error = "no signal " + (word.empty() ? std::string("in an empty word") : word) + " (" +
                    vcd_signal_names(~uint64_t{0}) + ", DEFAULT; * for any characters)";
            return false;
        }
        selected |= found;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

std::string vcd_signal_names(uint64_t selected) {
    std::string text;
    for (uint32_t k = 0; k < signal_count; ++k) {
        if (!(selected & bit_of(k))) continue;
        if (!text.empty()) text += ' ';
        text += signals[k].name;
    }
    return text;
}

std::string vcd_timescale(uint64_t crystal_hz) {
    const int k = timescale_exponent(crystal_hz);
    static const char* const names[] = {"s", "ms", "us", "ns"};
    const int group = (k + 2) / 3;  // 1 ms is k = 3; 100 us is k = 4
    std::string text = "1";
    for (int zeros = group * 3 - k; zeros > 0; --zeros) text += '0';
    return text + " " + names[group];
}

void vcd_start(VcdWriter& vcd, const Cpu& cpu, uint64_t crystal_hz, const VcdChoice& choice,
               const TraceSink& sink) {
    vcd.sink = sink;
    vcd.used = 0;
    vcd.crystal_hz = crystal_hz;
    vcd.scale = 4 * power_of_ten(timescale_exponent(crystal_hz));
    vcd.units_per_cycle = vcd.scale % crystal_hz == 0 ? vcd.scale / crystal_hz : 0;
    vcd.selected = choice.signals & (bit_of(signal_count) - 1);
    vcd.with_pc = (vcd.selected & bit_of(program_counter_signal)) != 0;
    key_masks(vcd.selected, vcd.mask_low, vcd.mask_high);
    std::string out = "$version quillmor-unit ";
    out += quillmor_version;
    out += " $end\n$timescale " + vcd_timescale(crystal_hz) + " $end\n";
    out += "$scope module mc68705p3 $end\n";
    for (uint32_t k = 0; k < signal_count; ++k) {
        if (!(vcd.selected & bit_of(k))) continue;
        const Signal& signal = signals[k];
        out +=
            "$var wire " + std::to_string(signal.width) + " " + identifier(k) + " " + signal.name;
        if (signal.width > 1) out += " [" + std::to_string(signal.width - 1) + ":0]";
        out += " $end\n";
    }
    out += "$upscope $end\n$enddefinitions $end\n";
    put(vcd, out);
    for (uint32_t k = 0; k < signal_count; ++k) vcd.values[k] = signal_value(cpu, signals[k]);
    vcd.last_time = time_of(vcd, cpu.cycles);
    vcd.from_time = window_time(vcd, cpu.cycles, choice.from);
    vcd.to_time = window_time(vcd, cpu.cycles, choice.to);
    if (vcd.to_time < vcd.from_time) vcd.to_time = vcd.from_time;
    vcd.opened = false;
    vcd.changed = 0;
    if (vcd.from_time <= vcd.last_time) open_window(vcd);
    vcd_key(vcd, cpu, vcd.key_low, vcd.key_high);
}

namespace {

// Writes signal k's value at `time` (never before the last time written)
// when it differs from the last one written. Before the window, the value
// is only kept, for the window's first values; after it, nothing is.
void change(VcdWriter& vcd, uint32_t k, uint16_t value, uint64_t time) {
    if (value == vcd.values[k] || !(vcd.selected & bit_of(k))) return;
    if (time > vcd.to_time) return;
    if (time < vcd.from_time) {
        vcd.values[k] = value;
        return;
    }
    if (!vcd.opened) {
        vcd.last_time = vcd.from_time;
        open_window(vcd);
    }
    char* const text = change_room(vcd);
    size_t length = 0;
    if (time != vcd.last_time) {
        length = time_text(time, text);
        vcd.last_time = time;
    }
    vcd.values[k] = value;
    vcd.changed |= bit_of(k);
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
    if ((changed_high >> 56) & cc_interrupt_mask) {
        change(vcd, interrupt_mask_signal, (cpu.cc & cc_interrupt_mask) != 0, time);
    }
    if ((changed_high >> 60) & 1) change(vcd, irq_signal, cpu.irq_pin_high, time);
    if ((changed_high >> 61) & 1) change(vcd, timer_pin_signal, cpu.timer_pin_high, time);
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
    uint64_t end = time_of(vcd, cpu.cycles);
    if (end > vcd.to_time) end = vcd.to_time;
    if (!vcd.opened) {
        // The run ended before the window: its values at the end.
        vcd.last_time = end < vcd.from_time ? end : vcd.from_time;
        open_window(vcd);
    }
    if (end > vcd.last_time) {
        put_time(vcd, end);
        vcd.last_time = end;
    }
    flush(vcd);
}

}  // namespace sim
