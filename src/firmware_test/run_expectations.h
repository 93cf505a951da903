// The expectations of `quillmor-unit run --expect NAME=VALUE`, checked when
// the run has stopped. NAME is a register (A, X, SP, CC, PC), a port's
// output latch (PORTA, PORTB, PORTC), the levels on a port's pins (PINA,
// PINB, PINC; port C's four), a data direction or timer register (DDRA-DDRC,
// TDR, TCR), CYCLES, STOP (the stop reason as the report writes it), or a
// memory byte by its address or symbol (010, TICKS, TICKS+1), as the words
// of firmware_test/run_names.h are read. Values are numbers or symbols in the same
// forms (leading zeros allowed, A=0004) that fit what they are compared
// with; CYCLES is a decimal count or a time (20ms); STOP one of
// stop_reason_words. Anything else is refused with the accepted list.
// UART is the bytes the serial line's receiver decoded (--uart-out), as hex
// digits two a byte (UART=4F4B0D0A) or a quoted text with C escapes
// (UART="OK\r\n").
#pragma once

#include <cstdint>
#include <string>

#include "chip/chip.h"
#include "firmware_test/run_names.h"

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

// The stop reasons an expectation may name; ILLEGAL-OPCODE stands for any
// ILLEGAL-OPCODE-xx, which may be named too.
inline constexpr const char* stop_reason_words[] = {"STEPS", "CYCLES", "UNTIL", "HALT",
                                                    "WRITE", "EXIT", "LIMIT", "ILLEGAL-OPCODE"};

// Whether the report's stop reason `stop` is the one `word` names.
bool stop_reason_matches(const std::string& word, const std::string& stop);

struct Expectation {
    std::string text;  // as given: NAME=VALUE
    std::string name;  // as a failure reports it: "TICKS", "DDRA", "010"
    Watched what;
    uint16_t index;
    uint64_t value;
    std::string word;  // the expected STOP reason, or the serial line's bytes
};

// Reads "NAME=VALUE" with the symbols of `names` (which may gain a warning);
// times in CYCLES are counted at crystal_hz / 4. On failure `error` says what
// is wrong with it.
bool parse_expectation(const std::string& text, RunNames& names, uint64_t crystal_hz,
                       Expectation& expectation, std::string& error);
// Empty when it holds, else "expected NAME=VALUE, found NAME=VALUE"; `stop`
// is the report's stop reason.
std::string check_expectation(const Expectation& expectation, const Cpu& cpu,
                              const std::string& stop);

// The same for UART, against the bytes decoded.
std::string check_uart_expectation(const Expectation& expectation, const std::string& bytes);

}  // namespace sim
