// quillmor-unit: runs a program on the simulated MC68705P3 without the
// full-screen program, as a test runs it.
//
//   quillmor-unit run IMAGE [OPTION...]     (the options: tools/unit_options.h)
//   quillmor-unit --help | --version
//
// IMAGE is S1-S9 or Intel HEX record text, or with --object an object
// stream. The image is loaded as the unit's L command loads it, the CPU
// reset (or started at --pc), and run without pacing until a stop condition
// holds, at the latest after 10 million instructions when neither --steps
// nor --cycles bounds the run. Prints the trace when asked, then the state
// line and the dump; writes the value change dump and the profile asked for;
// checks the expectations. Exit status 0 when every expectation holds, 1
// with a line each for those that do not, 2 with a message on a usage or
// file error.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/hex.h"
#include "base/quoted_text.h"
#include "base/version.h"
#include "chip/chip.h"
#include "chip/stimulus.h"
#include "firmware_test/gtkw_file.h"
#include "firmware_test/profile.h"
#include "firmware_test/record_loader.h"
#include "firmware_test/run_expectations.h"
#include "firmware_test/run_report.h"
#include "firmware_test/run_stops.h"
#include "firmware_test/uart_decoder.h"
#include "firmware_test/vcd_writer.h"
#include "tools/bounded_read.h"
#include "tools/tool_options.h"
#include "tools/unit_options.h"
#include "unit/object_loader.h"

using namespace sim;
using namespace unit_tool;

namespace {

constexpr uint64_t default_step_limit = 10'000'000;
constexpr uint64_t highest_crystal_hz = 100'000'000;
// No image of a 2 KB chip comes near a megabyte: 2048 one-byte S1 records
// with CR LF take 30 KB, the largest object stream 14 KB.
constexpr size_t image_limit = 1 << 20;
constexpr char image_limit_reason[] = "no image of the 2 KB unit is that large";
// A stimulus of a million lines stays below this.
constexpr size_t stimulus_limit = 64 << 20;
constexpr char stimulus_limit_reason[] = "a stimulus is read whole";
// A listing of the largest source (80000 bytes) stays far below this.
constexpr size_t listing_limit = 16 << 20;
constexpr char listing_limit_reason[] = "no listing of an 80000-byte source is that large";
constexpr int exit_expectation_failed = 1;
constexpr int exit_failure = 2;

struct Options {
    std::string image;
    bool object = false;
    int32_t pc = -1;
    bool steps_given = false;
    uint64_t steps = default_step_limit;
    bool cycles_given = false;
    uint64_t cycles = UINT64_MAX;
    int32_t until = -1;
    bool until_halt = false;
    std::vector<Expectation> expectations;
    std::string stimulus;
    uint64_t crystal_hz = default_crystal_hz;
    bool dump = false;
    uint16_t dump_first = 0;
    uint16_t dump_last = 0;
    int irq_pin = 1;
    bool trace = false;
    std::string vcd;
    bool vcd_pc = false;
    bool vcd_signals_given = false;
    uint64_t vcd_signals = vcd_default_signals();
    std::string vcd_from;  // times, read once the clock is known
    std::string vcd_to;
    std::string gtkw;  // "" for the dump's name with .gtkw
    bool uart = false;  // --uart-out
    uint8_t uart_port = 0;
    uint8_t uart_bit = 0;
    uint64_t uart_baud = 0;
    std::string uart_file;  // "" for none, "-" for standard output
    std::string profile;
    std::string listing;
};

int fail(const std::string& message) {
    std::cerr << "quillmor-unit: " << message << '\n';
    return exit_failure;
}

int usage_error(const std::string& message) {
    return fail(message + "; " + tool_usage_line(unit_tool_options));
}

// Hex with an optional 0x or $ prefix, at most 0x7FF.
bool parse_address(const std::string& text, uint16_t& address) {
    uint64_t value = 0;
    if (!parse_prefixed_hex(text, 3, value) || value > address_mask) return false;
    address = static_cast<uint16_t>(value);
    return true;
}

bool parse_count(const std::string& text, uint64_t& count) {
    if (text.empty() || text.size() > 19) return false;
    if (text.find_first_not_of("0123456789") != std::string::npos) return false;
    count = std::stoull(text);
    return true;
}

bool parse_dump(const std::string& text, Options& options) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    if (!parse_address(text.substr(0, colon), options.dump_first)) return false;
    if (!parse_address(text.substr(colon + 1), options.dump_last)) return false;
    options.dump = true;
    return options.dump_first <= options.dump_last;
}

// PIN:BAUD[:FILE], the pin PA0-PC3, BAUD decimal from 1.
bool parse_uart_out(const std::string& text, Options& options) {
    const size_t colon = text.find(':');
    if (colon != 3) return false;
    const char port = ascii_upper(text[1]);
    const char bit = text[2];
    if (ascii_upper(text[0]) != 'P' || port < 'A' || port > 'C' || bit < '0' ||
        bit > (port == 'C' ? '3' : '7')) {
        return false;
    }
    const size_t second = text.find(':', colon + 1);
    const std::string rate = text.substr(colon + 1, second == std::string::npos
                                                        ? std::string::npos
                                                        : second - colon - 1);
    if (rate.size() > 9 || !parse_count(rate, options.uart_baud) || options.uart_baud == 0) {
        return false;
    }
    if (second != std::string::npos) {
        options.uart_file = text.substr(second + 1);
        if (options.uart_file.empty()) return false;
    }
    options.uart = true;
    options.uart_port = static_cast<uint8_t>(port - 'A');
    options.uart_bit = static_cast<uint8_t>(bit - '0');
    return true;
}

// Takes one option of the table; `error` says why its value is refused.
bool apply_option(size_t index, const std::string& value, Options& options, std::string& error) {
    uint16_t address = 0;
    const std::string given = std::string(unit_options[index].name) + " " + value;
    switch (index) {
        case unit_option_object:
            options.object = true;
            return true;
        case unit_option_trace:
            options.trace = true;
            return true;
        case unit_option_until_halt:
            options.until_halt = true;
            return true;
        case unit_option_vcd_pc:
            options.vcd_pc = true;
            return true;
        case unit_option_pc:
        case unit_option_until:
            if (!parse_address(value, address)) {
                error = given + ": not a hex address 000-7FF";
                return false;
            }
            (index == unit_option_pc ? options.pc : options.until) = address;
            return true;
        case unit_option_steps:
        case unit_option_cycles: {
            const bool steps = index == unit_option_steps;
            if (!parse_count(value, steps ? options.steps : options.cycles)) {
                error = given + ": not a decimal count";
                return false;
            }
            (steps ? options.steps_given : options.cycles_given) = true;
            return true;
        }
        case unit_option_dump:
            if (!parse_dump(value, options)) {
                error = given + ": not START:END, two hex addresses in order";
                return false;
            }
            return true;
        case unit_option_irq_pin:
            if (value != "0" && value != "1") {
                error = given + ": the level is 0 or 1";
                return false;
            }
            options.irq_pin = value == "1";
            return true;
        case unit_option_expect: {
            Expectation expectation;
            std::string why;
            if (!parse_expectation(value, expectation, why)) {
                error = given + ": " + why;
                return false;
            }
            options.expectations.push_back(expectation);
            return true;
        }
        case unit_option_clock:
            if (!parse_count(value, options.crystal_hz) || options.crystal_hz == 0 ||
                options.crystal_hz > highest_crystal_hz) {
                error = given + ": the crystal in Hz, 1 to " + std::to_string(highest_crystal_hz);
                return false;
            }
            return true;
        case unit_option_stimulus:
            options.stimulus = value;
            return true;
        case unit_option_vcd:
            options.vcd = value;
            return true;
        case unit_option_vcd_signals:
            if (!vcd_select(value, options.vcd_signals, error)) {
                error = given + ": " + error;
                return false;
            }
            options.vcd_signals_given = true;
            return true;
        case unit_option_vcd_from:
            options.vcd_from = value;
            return true;
        case unit_option_vcd_to:
            options.vcd_to = value;
            return true;
        case unit_option_gtkw:
            options.gtkw = value;
            return true;
        case unit_option_uart_out:
            if (options.uart) {
                error = given + ": one serial line is decoded";
                return false;
            }
            if (!parse_uart_out(value, options)) {
                error = given + ": not PIN:BAUD[:FILE], a pin PA0-PC3 and a bit rate";
                return false;
            }
            return true;
        case unit_option_profile:
            options.profile = value;
            return true;
        case unit_option_listing:
            options.listing = value;
            return true;
        default:  // --help and --version answer before the options are taken
            return true;
    }
}

// Returns false with `error` set on a usage error.
bool parse_options(const ParsedArguments& parsed, Options& options, std::string& error) {
    if (!parsed.error.empty()) {
        error = parsed.error;
        return false;
    }
    if (parsed.operands.empty() || parsed.operands[0] != "run") {
        error =
            parsed.operands.empty() ? "no command (run)" : "unknown command " + parsed.operands[0];
        return false;
    }
    if (parsed.operands.size() < 2) {
        error = "no IMAGE";
        return false;
    }
    if (parsed.operands.size() > 2) {
        error = "more than one IMAGE: " + parsed.operands[1] + " and " + parsed.operands[2];
        return false;
    }
    options.image = parsed.operands[1];
    for (const GivenOption& given : parsed.options) {
        if (!apply_option(given.index, given.argument, options, error)) return false;
    }
    if (options.vcd.empty()) {
        for (const GivenOption& given : parsed.options) {
            if (given.index == unit_option_vcd_pc || given.index == unit_option_vcd_signals ||
                given.index == unit_option_vcd_from || given.index == unit_option_vcd_to ||
                given.index == unit_option_gtkw) {
                error = std::string(unit_options[given.index].name) + " adds to a --vcd FILE";
                return false;
            }
        }
    }
    if (options.vcd_pc) options.vcd_signals |= vcd_program_counter_signal();
    if (options.uart && options.uart_baud > options.crystal_hz / crystal_cycles_per_instruction_cycle) {
        error = "--uart-out: the bit rate is above the instruction clock";
        return false;
    }
    for (const Expectation& expectation : options.expectations) {
        if (expectation.what == Watched::uart && !options.uart) {
            error = "--expect " + expectation.text + " goes with --uart-out PIN:BAUD";
            return false;
        }
    }
    if (!options.listing.empty() && options.profile.empty()) {
        error = "--listing goes with --profile FILE";
        return false;
    }
    return true;
}

// The dump's signals and window; the times are read at the clock given.
bool vcd_choice_of(const Options& options, VcdChoice& choice, std::string& error) {
    choice.signals = options.vcd_signals;
    const std::pair<const std::string*, uint64_t*> times[] = {{&options.vcd_from, &choice.from},
                                                              {&options.vcd_to, &choice.to}};
    for (const auto& [text, cycles] : times) {
        if (text->empty()) continue;
        std::string why;
        if (!parse_run_time(*text, options.crystal_hz, *cycles, why)) {
            error = std::string(text == &options.vcd_from ? "--vcd-from " : "--vcd-to ") + *text +
                    ": " + why;
            return false;
        }
    }
    if (choice.to < choice.from) {
        error = "--vcd-to " + options.vcd_to + " comes before --vcd-from " + options.vcd_from;
        return false;
    }
    return true;
}

LoadCounts load_object_stream(Cpu& cpu, const std::string& stream) {
    ObjectLoader loader;
    object_loader_start(loader);
    for (const char byte : stream) {
        if (object_loader_take(loader, cpu, static_cast<uint8_t>(byte))) break;
    }
    return loader.counts;
}

void write_to_file(void* context, const char* text, size_t length) {
    std::fwrite(text, 1, length, static_cast<std::FILE*>(context));
}

// An output file of the run; closing it reports a write that failed.
struct Output {
    std::string path;
    std::FILE* file = nullptr;
    bool open(const std::string& name, std::string& error) {
        path = name;
        file = std::fopen(name.c_str(), "wb");
        if (file == nullptr) error = "cannot write " + name + ": " + std::strerror(errno);
        return file != nullptr;
    }
    bool close(std::string& error) {
        if (file == nullptr) return true;
        const bool failed = std::ferror(file) != 0;
        const bool closed = std::fclose(file) == 0;
        file = nullptr;
        if (failed || !closed) error = "cannot write " + path + ": " + std::strerror(errno);
        return !failed && closed;
    }
    ~Output() {
        if (file != nullptr) std::fclose(file);
    }
};

// A save file no larger than this is one the tool could have written.
constexpr size_t gtkw_limit = 1 << 20;

// Writes the GTKWave save file beside the dump: the one named, or for a dump
// in a plain file the dump's name with .gtkw. A file there that the tool did
// not write, or that was changed since, stays as it is, with a warning.
bool write_gtkw(const Options& options, const VcdWriter& vcd, std::string& error) {
    std::error_code failed;
    const bool plain = std::filesystem::is_regular_file(options.vcd, failed);
    if (options.gtkw.empty() && !plain) return true;
    const std::string path = options.gtkw.empty() ? gtkw_name_for(options.vcd) : options.gtkw;
    std::string old;
    std::string why;
    if (std::filesystem::exists(path, failed) &&
        (!read_bounded(path, gtkw_limit, "no save file of the tool is that large", old, why) ||
         !gtkw_is_ours(old))) {
        std::cerr << "quillmor-unit: warning: " << path
                  << " is not the save file this tool wrote, or was changed since: left as it is\n";
        return true;
    }
    const std::filesystem::path absolute = std::filesystem::absolute(options.vcd, failed);
    const GtkwView view{failed ? options.vcd : absolute.lexically_normal().string(), vcd.selected,
                        vcd.changed,
                        vcd.from_time < vcd.last_time ? vcd.from_time : vcd.last_time,
                        vcd.last_time,
                        std::stoull(vcd_timescale(options.crystal_hz))};
    const std::string text = gtkw_text(view);
    Output file;
    if (!file.open(path, error)) return false;
    std::fwrite(text.data(), 1, text.size(), file.file);
    return file.close(error);
}

}  // namespace

constexpr char help_introduction[] =
    "Loads IMAGE into the simulated MC68705P3 unit, resets it and runs it without\n"
    "pacing, then prints PC=ppp A=aa X=xx SP=ss CC=cc CYCLES=n STEPS=n STOP=reason.\n"
    "IMAGE is S1-S9 or Intel HEX record text. Without --steps or --cycles a run\n"
    "ends at the latest after 10000000 instructions (STOP=LIMIT).\n";
constexpr char help_end[] =
    "STOP is STEPS, CYCLES, UNTIL, HALT, LIMIT or ILLEGAL-OPCODE-xx. Exit status:\n"
    "0 ran and every expectation held, 1 an expectation failed (a line each on\n"
    "standard error), 2 usage or file error.\n";

int main(int argc, char** argv) {
    const ParsedArguments parsed = parse_tool_arguments(unit_tool_options, argc, argv);
    if (parsed.error.empty() && parsed.options.size() == 1 &&
        unit_options[parsed.options[0].index].alone) {
        if (parsed.options[0].index == unit_option_help) {
            std::cout << tool_usage_text(unit_tool_options) << help_introduction
                      << tool_options_text(unit_tool_options) << help_end;
        } else {
            std::cout << "quillmor-unit " << quillmor_version << '\n';
        }
        return 0;
    }
    Options options;
    std::string error;
    if (!parse_options(parsed, options, error)) return usage_error(error);
    VcdChoice vcd_choice;
    if (!vcd_choice_of(options, vcd_choice, error)) return usage_error(error);
    std::string contents;
    if (!read_bounded(options.image, image_limit, image_limit_reason, contents, error)) {
        return fail(error);
    }
    static Stimulus stimulus;
    if (!options.stimulus.empty()) {
        std::string text;
        if (!read_bounded(options.stimulus, stimulus_limit, stimulus_limit_reason, text, error)) {
            return fail(error);
        }
        StimulusError stimulus_error;
        if (!parse_stimulus(text, options.crystal_hz, stimulus, stimulus_error)) {
            std::cerr << options.stimulus << ":" << stimulus_error.line
                      << ": error: " << stimulus_error.message << '\n';
            return exit_failure;
        }
    }
    std::string listing;
    if (!options.listing.empty() &&
        !read_bounded(options.listing, listing_limit, listing_limit_reason, listing, error)) {
        return fail(error);
    }

    static Cpu cpu;
    cpu_power_on(cpu);
    LoadCounts counts{};
    if (options.object) {
        counts = load_object_stream(cpu, contents);
    } else {
        const RecordLoadResult result = load_record_text(cpu, contents);
        if (!result.ok) {
            return fail(options.image + ":" + std::to_string(result.line) + ": " + result.message);
        }
        counts = result.counts;
    }
    if (counts.out_of_range > 0) {
        std::cerr << "quillmor-unit: " << counts.out_of_range
                  << " bytes out of range were not loaded\n";
    }

    cpu_reset(cpu);
    if (options.pc >= 0) cpu.pc = static_cast<uint16_t>(options.pc);
    // The pin starts high at power-on; holding it low is a falling edge.
    cpu_set_irq_pin(cpu, options.irq_pin == 1);
    // The stimulus's time 0 is the start of the run.
    stimulus_restart(stimulus, cpu.cycles);

    Output vcd_file;
    static VcdWriter vcd;
    if (!options.vcd.empty()) {
        if (!vcd_file.open(options.vcd, error)) return fail(error);
        vcd_start(vcd, cpu, options.crystal_hz, vcd_choice, {write_to_file, vcd_file.file});
    }
    Output uart_file;
    static UartDecoder uart;
    if (options.uart) {
        if (!options.uart_file.empty() && options.uart_file != "-" &&
            !uart_file.open(options.uart_file, error)) {
            return fail(error);
        }
        uart_start(uart, cpu, options.uart_port, options.uart_bit, options.uart_baud,
                   options.crystal_hz / crystal_cycles_per_instruction_cycle);
    }
    static Profile profile;
    const TraceSink trace{write_to_file, stdout};
    const bool bounded = options.steps_given || options.cycles_given;
    const RunPlan plan{
        bounded ? (options.steps_given ? options.steps : UINT64_MAX) : default_step_limit,
        options.cycles, options.until, options.until_halt,
        options.stimulus.empty() ? nullptr : &stimulus};
    const RunWatchers watchers{options.trace ? &trace : nullptr,
                               options.vcd.empty() ? nullptr : &vcd,
                               options.profile.empty() ? nullptr : &profile,
                               options.uart ? &uart : nullptr};
    const RunEnd end = run_program(cpu, plan, watchers);
    if (options.uart) {
        uart_finish(uart, cpu.cycles);
        if (options.uart_file == "-") std::fwrite(uart.bytes.data(), 1, uart.bytes.size(), stdout);
        if (uart_file.file != nullptr) {
            std::fwrite(uart.bytes.data(), 1, uart.bytes.size(), uart_file.file);
            if (!uart_file.close(error)) return fail(error);
        }
        const std::string pin = std::string("P") + static_cast<char>('A' + options.uart_port) +
                                static_cast<char>('0' + options.uart_bit);
        for (const UartWarning& warning : uart.warnings) {
            std::cerr << "quillmor-unit: warning: UART " << pin << ": " << warning.text << '\n';
        }
    }
    std::fflush(stdout);
    if (!options.vcd.empty()) {
        vcd_finish(vcd, cpu);
        if (!vcd_file.close(error)) return fail(error);
        if (!write_gtkw(options, vcd, error)) return fail(error);
    }
    if (!options.profile.empty()) {
        Output profile_file;
        if (!profile_file.open(options.profile, error)) return fail(error);
        const std::string text =
            options.listing.empty() ? profile_table(profile) : profile_listing(profile, listing);
        std::fwrite(text.data(), 1, text.size(), profile_file.file);
        if (!profile_file.close(error)) return fail(error);
    }

    const std::string reason = stop_reason_text(end, bounded, cpu_opcode_at_pc(cpu));
    std::cout << state_line(cpu, reason) << '\n';
    if (options.uart) std::cout << "UART=" << uart_hex(uart.bytes) << ' ' << quote_text(uart.bytes) << '\n';
    if (options.dump) std::cout << dump_lines(cpu, options.dump_first, options.dump_last);
    std::cout.flush();

    int status = 0;
    for (const Expectation& expectation : options.expectations) {
        const std::string failure = expectation.what == Watched::uart
                                        ? check_uart_expectation(expectation, uart.bytes)
                                        : check_expectation(expectation, cpu, reason);
        if (failure.empty()) continue;
        std::cerr << options.image << ": " << failure << '\n';
        status = exit_expectation_failed;
    }
    return status;
}
