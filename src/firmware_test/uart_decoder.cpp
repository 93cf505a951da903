// Decoding 8N1 frames from a pin's edges.
#include "firmware_test/uart_decoder.h"

#include "base/hex.h"

namespace sim {

namespace {

constexpr uint8_t stop_sample = 9;
constexpr uint64_t rate_tolerance_percent = 5;
constexpr size_t warning_limit = 20;

using Wide = unsigned __int128;

// Whether bit `sample`'s middle, (sample + 1/2) bit times after the start,
// comes before `cycle`: (2 sample + 1) hz / (2 baud) < cycle - start.
bool sample_before(const UartDecoder& uart, uint8_t sample, uint64_t cycle) {
    return Wide{2u * sample + 1u} * uart.instruction_hz <
           Wide{cycle - uart.frame_start} * 2 * uart.baud;
}

// The cycle of a bit's middle, for the warnings.
uint64_t sample_cycle(const UartDecoder& uart, uint8_t sample) {
    return uart.frame_start +
           static_cast<uint64_t>(Wide{2u * sample + 1u} * uart.instruction_hz / (2 * uart.baud));
}

std::string time_text(const UartDecoder& uart, uint64_t cycle) {
    const uint64_t run_cycle = cycle - uart.origin;
    const uint64_t microseconds =
        static_cast<uint64_t>(Wide{run_cycle} * 1'000'000 / uart.instruction_hz);
    std::string fraction = std::to_string(microseconds % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return "cycle " + std::to_string(run_cycle) + " (" + std::to_string(microseconds / 1000) +
           "." + fraction + " ms)";
}

void warn(UartDecoder& uart, uint64_t cycle, const std::string& text) {
    if (uart.warnings.size() > warning_limit) return;
    if (uart.warnings.size() == warning_limit) {
        uart.warnings.push_back({cycle, "more warnings left out"});
        return;
    }
    uart.warnings.push_back({cycle - uart.origin, text + " at " + time_text(uart, cycle)});
}

// The sender's rate from the frame's last edge: n bit times from the start.
void check_rate(UartDecoder& uart) {
    if (uart.last_edge == 0) return;
    const uint64_t span = uart.last_edge - uart.frame_start;
    const Wide exact = Wide{span} * uart.baud;  // n * hz for a sender at BAUD
    const uint64_t bits =
        static_cast<uint64_t>((exact + uart.instruction_hz / 2) / uart.instruction_hz);
    if (bits == 0) return;
    const Wide expected = Wide{bits} * uart.instruction_hz;
    const Wide off = exact > expected ? exact - expected : expected - exact;
    if (off * 100 <= expected * rate_tolerance_percent) return;
    // The rate measured: bits bit times in span cycles.
    const auto measured = static_cast<uint64_t>(
        (Wide{bits} * uart.instruction_hz + span / 2) / (span == 0 ? 1 : span));
    warn(uart, uart.last_edge,
         "bit rate " + std::to_string(measured) + " is more than 5% off " +
             std::to_string(uart.baud));
}

// Reads the bit whose middle has come, at the line's level `high`.
void take_sample(UartDecoder& uart, bool high) {
    const uint8_t sample = uart.next_sample++;
    if (sample == 0) {
        if (high) uart.in_frame = false;  // a glitch, not a start bit
        return;
    }
    if (sample < stop_sample) {
        if (high) uart.shift |= static_cast<uint8_t>(1u << (sample - 1));
        return;
    }
    uart.in_frame = false;
    uart.bytes += static_cast<char>(uart.shift);
    if (!high) {
        std::string byte = "  ";
        byte[0] = hex_digit(uart.shift >> 4u);
        byte[1] = hex_digit(uart.shift);
        warn(uart, sample_cycle(uart, sample), "framing error (stop bit low) after byte " + byte);
    }
    check_rate(uart);
}

// Reads every bit whose middle comes before `cycle`, at the present level.
void samples_until(UartDecoder& uart, uint64_t cycle) {
    while (uart.in_frame && sample_before(uart, uart.next_sample, cycle)) {
        take_sample(uart, uart.level);
    }
}

}  // namespace

void uart_start(UartDecoder& uart, const Cpu& cpu, uint8_t port, uint8_t bit, uint64_t baud,
                uint64_t instruction_hz) {
    uart = UartDecoder{};
    uart.port = port;
    uart.bit = bit;
    uart.baud = baud;
    uart.instruction_hz = instruction_hz;
    uart.origin = cpu.cycles;
    uart.level = ((cpu.memory[port] >> bit) & 1) != 0;
}

void uart_edge(UartDecoder& uart, uint64_t cycle, bool high) {
    samples_until(uart, cycle);
    if (uart.in_frame) {
        if (uart.next_sample > 0 && uart.next_sample <= stop_sample) uart.last_edge = cycle;
    } else if (uart.level && !high) {
        uart.in_frame = true;
        uart.frame_start = cycle;
        uart.next_sample = 0;
        uart.shift = 0;
        uart.last_edge = 0;
    }
    uart.level = high;
}

void uart_finish(UartDecoder& uart, uint64_t cycle) {
    // The level now holds to the end: a bit whose middle is the end's cycle
    // is read too.
    samples_until(uart, cycle + 1);
    if (uart.in_frame) {
        warn(uart, cycle, "the run ended inside a frame (" + std::to_string(uart.next_sample) +
                              " of 10 bits read)");
        uart.in_frame = false;
    }
}

std::string uart_hex(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        text += hex_digit(byte >> 4u);
        text += hex_digit(byte);
    }
    return text;
}

}  // namespace sim
