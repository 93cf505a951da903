// The expectations of `quillmor-unit run --expect NAME=VALUE`, checked when
// the run has stopped. NAME is a register (A, X, SP, CC, PC), a port's
// output latch (PORTA, PORTB, PORTC), the levels on a port's pins (PINA,
// PINB, PINC; port C's four), a memory byte by its address in three hex digits (010), CYCLES, or
// STOP (the stop reason as the report writes it). Values are hex as the unit writes them (an
// optional $ or 0x is allowed), CYCLES decimal, STOP a word. UART is the
// bytes the serial line's receiver decoded (--uart-out), as hex digits two
// a byte (UART=4F4B0D0A) or a quoted text with C escapes (UART="OK\r\n").
#pragma once

#include <cstdint>
#include <string>

#include "chip/chip.h"

namespace sim {

enum class Watched : uint8_t {
    a,
    x,
    sp,
    cc,
    pc,
    latch,   // port `index`'s output latch
    pins,    // port `index`'s pin levels
    memory,  // the byte at `index`
    cycles,
    stop,
    uart,  // the bytes decoded from the serial line
};

struct Expectation {
    std::string text;  // as given: NAME=VALUE
    Watched what;
    uint16_t index;
    uint64_t value;
    std::string word;  // the expected STOP reason, or the serial line's bytes
};

// Reads "NAME=VALUE"; on failure `error` says what is wrong with it.
bool parse_expectation(const std::string& text, Expectation& expectation, std::string& error);

// The name as the report of a failure writes it ("PORTA", "010").
std::string expectation_name(const Expectation& expectation);
// Empty when it holds, else "expected NAME=VALUE, found NAME=VALUE"; `stop`
// is the report's stop reason.
std::string check_expectation(const Expectation& expectation, const Cpu& cpu,
                              const std::string& stop);

// The same for UART, against the bytes decoded.
std::string check_uart_expectation(const Expectation& expectation, const std::string& bytes);

}  // namespace sim
