// Reading and checking quillmor-unit's expectations.
#include "firmware_test/run_expectations.h"

#include "base/ascii.h"
#include "base/hex.h"
#include "base/quoted_text.h"
#include "firmware_test/uart_decoder.h"
#include "chip/chip.h"
#include "unit/monitor_text.h"

namespace sim {

namespace {

struct NamedRegister {
    const char* name;
    Watched what;
    uint16_t index;
    uint8_t digits;  // hex digits the unit writes it with
};

constexpr NamedRegister named[] = {
    {"A", Watched::a, 0, 2},         {"X", Watched::x, 0, 2},
    {"SP", Watched::sp, 0, 2},       {"CC", Watched::cc, 0, 2},
    {"PC", Watched::pc, 0, 3},       {"PORTA", Watched::latch, 0, 2},
    {"PORTB", Watched::latch, 1, 2}, {"PORTC", Watched::latch, 2, 2},
    {"PINA", Watched::pins, 0, 2},   {"PINB", Watched::pins, 1, 2},
    {"PINC", Watched::pins, 2, 1},   {"CYCLES", Watched::cycles, 0, 0},
    {"STOP", Watched::stop, 0, 0},
};

std::string upper(std::string text) {
    for (char& c : text) c = ascii_upper(c);
    return text;
}

uint8_t digits_of(const Expectation& expectation) {
    for (const NamedRegister& entry : named) {
        if (entry.what == expectation.what && entry.index == expectation.index) return entry.digits;
    }
    return 2;  // a memory byte
}

std::string value_text(const Expectation& expectation, uint64_t value) {
    if (expectation.what == Watched::cycles) return std::to_string(value);
    std::string text;
    append_hex(text, static_cast<uint32_t>(value), digits_of(expectation));
    return text;
}

uint64_t found_value(const Expectation& expectation, const Cpu& cpu) {
    switch (expectation.what) {
        case Watched::a:
            return cpu.a;
        case Watched::x:
            return cpu.x;
        case Watched::sp:
            return cpu.sp;
        case Watched::cc:
            return cpu.cc;
        case Watched::pc:
            return cpu.pc;
        case Watched::latch:
            return cpu_port_latch(cpu, static_cast<uint8_t>(expectation.index));
        case Watched::pins:
            // Port C has four pins: the bits above them are no level.
            return cpu_pin_levels(cpu, static_cast<uint8_t>(expectation.index)) &
                   port_pin_mask[expectation.index];
        case Watched::memory:
            return cpu_read(cpu, expectation.index);
        case Watched::cycles:
            return cpu.cycles;
        case Watched::stop:
        case Watched::uart:
            break;
    }
    return 0;
}

// UART=4F4B0D0A or UART="OK\r\n".
bool parse_uart_bytes(const std::string& value, Expectation& expectation, std::string& error) {
    expectation.what = Watched::uart;
    if (!value.empty() && value.front() == '"') return unquote_text(value, expectation.word, error);
    if (value.size() % 2 != 0) {
        error = "UART takes hex digits, two a byte, or a quoted text";
        return false;
    }
    for (size_t i = 0; i < value.size(); i += 2) {
        const int high = hex_value(static_cast<uint8_t>(value[i]));
        const int low = hex_value(static_cast<uint8_t>(value[i + 1]));
        if (high < 0 || low < 0) {
            error = "UART takes hex digits, two a byte, or a quoted text";
            return false;
        }
        expectation.word += static_cast<char>(high * 16 + low);
    }
    return true;
}

}  // namespace

bool parse_expectation(const std::string& text, Expectation& expectation, std::string& error) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        error = "not NAME=VALUE";
        return false;
    }
    const std::string name = upper(text.substr(0, equals));
    const std::string value = text.substr(equals + 1);
    expectation = {text, Watched::memory, 0, 0, ""};
    if (name == "UART") return parse_uart_bytes(value, expectation, error);
    const NamedRegister* entry = nullptr;
    for (const NamedRegister& candidate : named) {
        if (name == candidate.name) entry = &candidate;
    }
    uint64_t address = 0;
    if (entry == nullptr) {
        // Three digits, so that no address reads as a register's name.
        if (without_hex_prefix(name).size() != 3 || !parse_prefixed_hex(name, 3, address) ||
            address > address_mask) {
            error = "unknown name " + text.substr(0, equals) +
                    " (A X SP CC PC PORTA-C PINA-C CYCLES STOP, or an address 000-7FF)";
            return false;
        }
        expectation.index = static_cast<uint16_t>(address);
    } else {
        expectation.what = entry->what;
        expectation.index = entry->index;
    }
    if (expectation.what == Watched::stop) {
        expectation.word = upper(value);
        if (expectation.word.empty()) {
            error = "no stop reason after =";
            return false;
        }
        return true;
    }
    if (expectation.what == Watched::cycles) {
        if (value.empty() || value.size() > 19 ||
            value.find_first_not_of("0123456789") != std::string::npos) {
            error = "CYCLES takes a decimal count";
            return false;
        }
        expectation.value = std::stoull(value);
        return true;
    }
    const uint64_t limit = expectation.what == Watched::pc ? address_mask : 0xFF;
    if (!parse_prefixed_hex(value, 3, expectation.value) || expectation.value > limit) {
        error = "the value is not hex " + std::string(limit == 0xFF ? "00-FF" : "000-7FF");
        return false;
    }
    return true;
}

std::string expectation_name(const Expectation& expectation) {
    for (const NamedRegister& entry : named) {
        if (entry.what == expectation.what && entry.index == expectation.index &&
            expectation.what != Watched::memory) {
            return entry.name;
        }
    }
    std::string text;
    append_hex(text, expectation.index, 3);
    return text;
}

std::string check_expectation(const Expectation& expectation, const Cpu& cpu,
                              const std::string& stop) {
    const std::string name = expectation_name(expectation);
    if (expectation.what == Watched::stop) {
        if (expectation.word == stop) return "";
        return "expected STOP=" + expectation.word + ", found STOP=" + stop;
    }
    const uint64_t found = found_value(expectation, cpu);
    if (found == expectation.value) return "";
    return "expected " + name + "=" + value_text(expectation, expectation.value) + ", found " +
           name + "=" + value_text(expectation, found);
}

std::string check_uart_expectation(const Expectation& expectation, const std::string& bytes) {
    if (bytes == expectation.word) return "";
    return "expected UART=" + uart_hex(expectation.word) + " " + quote_text(expectation.word) +
           ", found UART=" + uart_hex(bytes) + " " + quote_text(bytes);
}

}  // namespace sim
