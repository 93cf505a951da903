// Reading and checking quillmor-unit's expectations.
#include "firmware_test/run_expectations.h"

#include "base/ascii.h"
#include "base/hex.h"
#include "base/quoted_text.h"
#include "chip/chip.h"
#include "chip/decode_table.h"
#include "chip/stimulus.h"
#include "firmware_test/uart_decoder.h"
#include "unit/monitor_text.h"

namespace sim {

namespace {

struct NamedRegister {
    const char* name;
    Watched what;
    uint16_t index;
    uint8_t digits;  // hex digits the unit writes it with
    uint16_t limit;  // the largest value it holds
};

constexpr NamedRegister named[] = {
    {"A", Watched::a, 0, 2, 0xFF},
    {"X", Watched::x, 0, 2, 0xFF},
    {"SP", Watched::sp, 0, 2, 0xFF},
    {"CC", Watched::cc, 0, 2, 0xFF},
    {"PC", Watched::pc, 0, 3, address_mask},
    {"PORTA", Watched::latch, 0, 2, 0xFF},
    {"PORTB", Watched::latch, 1, 2, 0xFF},
    {"PORTC", Watched::latch, 2, 2, 0x0F},
    {"PINA", Watched::pins, 0, 2, 0xFF},
    {"PINB", Watched::pins, 1, 2, 0xFF},
    {"PINC", Watched::pins, 2, 1, 0x0F},
    {"DDRA", Watched::memory, port_a_direction, 2, 0xFF},
    {"DDRB", Watched::memory, port_b_direction, 2, 0xFF},
    {"DDRC", Watched::memory, port_c_direction, 2, 0xFF},
    {"TDR", Watched::memory, timer_data, 2, 0xFF},
    {"TCR", Watched::memory, timer_control, 2, 0xFF},
    {"CYCLES", Watched::cycles, 0, 0, 0},
    {"STOP", Watched::stop, 0, 0, 0},
};

constexpr char accepted_names[] =
    " (A X SP CC PC PORTA-C PINA-C DDRA-C TDR TCR CYCLES STOP, an address 0-7FF or a symbol)";

std::string upper(std::string text) {
    for (char& c : text) c = ascii_upper(c);
    return text;
}

uint8_t digits_of(const Expectation& expectation) {
    for (const NamedRegister& entry : named) {
        if (expectation.name == entry.name) return entry.digits;
    }
    return 2;  // a memory byte
}

bool is_illegal_opcode_reason(const std::string& word) {
    constexpr char prefix[] = "ILLEGAL-OPCODE-";
    if (word.rfind(prefix, 0) != 0) return false;
    uint64_t opcode = 0;
    const std::string digits = word.substr(sizeof prefix - 1);
    return digits.size() == 2 && parse_prefixed_hex(digits, 2, opcode) &&
           decode_table[opcode].mode == AddressingMode::none;
}

std::string accepted_stop_reasons() {
    std::string text;
    for (const char* word : stop_reason_words) text += std::string(text.empty() ? "" : " ") + word;
    return text + " or ILLEGAL-OPCODE-xx, xx an opcode outside the instruction set";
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

bool stop_reason_matches(const std::string& word, const std::string& stop) {
    if (word == "ILLEGAL-OPCODE") return stop.rfind("ILLEGAL-OPCODE-", 0) == 0;
    return word == stop;
}

bool parse_expectation(const std::string& text, RunNames& names, uint64_t crystal_hz,
                       Expectation& expectation, std::string& error) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        error = "not NAME=VALUE";
        return false;
    }
    const std::string given = text.substr(0, equals);
    const std::string name = upper(given);
    const std::string value = text.substr(equals + 1);
    expectation = {text, name, Watched::memory, 0, 0, ""};
    if (name == "UART") return parse_uart_bytes(value, expectation, error);
    const NamedRegister* entry = nullptr;
    for (const NamedRegister& candidate : named) {
        if (name == candidate.name) entry = &candidate;
    }
    uint16_t limit = 0xFF;
    if (entry == nullptr) {
        if (find_reserved(name) != nullptr) {
            error = name + " is reserved and takes no --expect here" + accepted_names;
            return false;
        }
        uint32_t address = 0;
        std::string why;
        if (!read_word(names, given, WordUse::address, address_mask, address, why)) {
            error = why + accepted_names;
            return false;
        }
        expectation.index = static_cast<uint16_t>(address);
        std::string digits;
        append_hex(digits, address, 3);
        // A number is reported in the unit's three digits, a symbol by name.
        const bool prefixed =
            given[0] == '$' || given.rfind("0x", 0) == 0 || given.rfind("0X", 0) == 0;
        const bool number = prefixed || (find_symbol(names, given) == nullptr &&
                                         given.find_first_of("@+-") == std::string::npos);
        expectation.name = number ? digits : (name[0] == '@' ? name.substr(1) : name);
    } else {
        // A register's name that is a symbol too: the register is meant, and
        // a symbol at the register's own address names the same thing.
        const ReservedWord* reserved = find_reserved(name);
        const Symbol* symbol = find_symbol(names, name);
        warn_reserved_symbol(names, name,
                             symbol != nullptr && reserved != nullptr &&
                                 symbol->value == static_cast<uint16_t>(reserved->address));
        expectation.what = entry->what;
        expectation.index = entry->index;
        limit = entry->limit;
    }
    if (expectation.what == Watched::stop) {
        expectation.word = upper(value);
        bool known = is_illegal_opcode_reason(expectation.word);
        for (const char* word : stop_reason_words) known = known || expectation.word == word;
        if (!known) {
            error = (value.empty() ? std::string("no stop reason after =")
                                   : "unknown stop reason " + value) +
                    " (" + accepted_stop_reasons() + ")";
            return false;
        }
        return true;
    }
    if (expectation.what == Watched::cycles) {
        std::string why;
        if (!parse_run_time(value, crystal_hz, expectation.value, why)) {
            error = "CYCLES takes a decimal count or a time (20ms, 150us): " + why;
            return false;
        }
        return true;
    }
    uint32_t found = 0;
    std::string why;
    if (!read_word(names, value, WordUse::value, limit, found, why)) {
        std::string range;
        append_hex(range, limit, limit > 0xFF ? 3 : (limit > 0xF ? 2 : 1));
        error = "the value: " + why + " (" + expectation.name + " takes 0-" + range +
                ", hex or a symbol)";
        return false;
    }
    expectation.value = found;
    return true;
}

std::string check_expectation(const Expectation& expectation, const Cpu& cpu,
                              const std::string& stop) {
    const std::string& name = expectation.name;
    if (expectation.what == Watched::stop) {
        if (stop_reason_matches(expectation.word, stop)) return "";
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
