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
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/hex.h"
#include "base/quoted_text.h"
#include "formats/symbol_file.h"
#include "chip/chip.h"
#include "chip/stimulus.h"
#include "firmware_test/gtkw_file.h"
#include "firmware_test/profile.h"
#include "firmware_test/record_loader.h"
#include "firmware_test/run_checks.h"
#include "firmware_test/run_expectations.h"
#include "firmware_test/run_names.h"
#include "firmware_test/run_report.h"
#include "firmware_test/run_stops.h"
#include "firmware_test/run_verdict.h"
#include "firmware_test/uart_decoder.h"
#include "firmware_test/vcd_writer.h"
#include "platform/files.h"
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
constexpr char symbols_limit_reason[] = "no symbol file of 500 symbols is that large";
// The crystal the MC68705P3's data sheet rates it for; outside, a warning.
constexpr uint64_t lowest_rated_crystal_hz = 400'000;
constexpr uint64_t highest_rated_crystal_hz = 4'200'000;
constexpr int exit_expectation_failed = 1;
constexpr int exit_failure = 2;

// The options as given; the words that may be names are read once the
// symbols are known (resolve_words), whatever the order of the options.
struct Options {
    std::string image;
    bool object = false;
    std::string pc_word;
    bool steps_given = false;
    uint64_t steps = default_step_limit;
    std::string cycles_word;
    bool cycles_given = false;
    uint64_t cycles = UINT64_MAX;
    std::string until_word;
    bool until_halt = false;
    std::string until_write_word;
    std::string exit_code_word;
    bool unchecked = false;
    bool warnings_as_errors = false;
    std::vector<std::string> expect_words;
    std::string stimulus;
    uint64_t crystal_hz = default_crystal_hz;
    std::string dump_word;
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
    std::string symbols;
    std::string ram_fill;
    // Read from the words above.
    int32_t pc = -1;
    int32_t until = -1;
    int32_t write_address = -1;
    int32_t write_value = -1;
    int32_t exit_address = -1;
    bool dump = false;
    uint16_t dump_first = 0;
    uint16_t dump_last = 0;
    std::vector<Expectation> expectations;
};

int fail(const std::string& message) {
    std::cerr << "quillmor-unit: " << escape_controls(message) << '\n';
    return exit_failure;
}

int usage_error(const std::string& message) {
    return fail(message + "; " + tool_usage_line(unit_tool_options));
}

// A crystal: a number with an optional fraction and an optional unit Hz,
// kHz or MHz (any case); whole hertz only.
bool parse_frequency(const std::string& text, uint64_t& hz) {
    size_t digits_end = text.find_first_not_of("0123456789.");
    if (digits_end == std::string::npos) digits_end = text.size();
    const std::string number = text.substr(0, digits_end);
    std::string unit = text.substr(digits_end);
    for (char& c : unit) c = ascii_upper(c);
    uint64_t scale = 0;
    if (unit.empty() || unit == "HZ") scale = 1;
    if (unit == "KHZ") scale = 1'000;
    if (unit == "MHZ") scale = 1'000'000;
    const size_t point = number.find('.');
    const std::string whole = number.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
    if (scale == 0 || whole.empty() || whole.size() > 12 || fraction.size() > 6 ||
        fraction.find('.') != std::string::npos) {
        return false;
    }
    uint64_t fraction_scale = 1;
    for (size_t k = 0; k < fraction.size(); ++k) fraction_scale *= 10;
    if (fraction_scale > scale) return false;
    const uint64_t fraction_value = fraction.empty() ? 0 : std::stoull(fraction);
    hz = std::stoull(whole) * scale + fraction_value * (scale / fraction_scale);
    return true;
}

bool parse_count(const std::string& text, uint64_t& count) {
    if (text.empty() || text.size() > 19) return false;
    if (text.find_first_not_of("0123456789") != std::string::npos) return false;
    count = std::stoull(text);
    return true;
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
        case unit_option_unchecked:
            options.unchecked = true;
            return true;
        case unit_option_warnings_as_errors:
            options.warnings_as_errors = true;
            return true;
        case unit_option_until_write:
            options.until_write_word = value;
            return true;
        case unit_option_exit_code:
            options.exit_code_word = value;
            return true;
        case unit_option_pc:
            options.pc_word = value;
            return true;
        case unit_option_until:
            options.until_word = value;
            return true;
        case unit_option_steps:
            if (!parse_count(value, options.steps)) {
                error = given + ": not a decimal count";
                return false;
            }
            options.steps_given = true;
            return true;
        case unit_option_cycles:
            options.cycles_word = value;
            options.cycles_given = true;
            return true;
        case unit_option_dump:
            options.dump_word = value;
            return true;
        case unit_option_irq_pin:
            if (value != "0" && value != "1") {
                error = given + ": the level is 0 or 1";
                return false;
            }
            options.irq_pin = value == "1";
            return true;
        case unit_option_expect:
            options.expect_words.push_back(value);
            return true;
        case unit_option_clock:
            if (!parse_frequency(value, options.crystal_hz) || options.crystal_hz == 0 ||
                options.crystal_hz > highest_crystal_hz) {
                error = given + ": the crystal in Hz, kHz or MHz (4MHz, 3.579545MHz, 500kHz), 1 Hz to " +
                        std::to_string(highest_crystal_hz / 1'000'000) + " MHz";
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
        case unit_option_symbols:
            options.symbols = value;
            return true;
        case unit_option_ram_fill:
            options.ram_fill = value;
            return true;
        default:  // --help and --version answer before the options are taken
            return true;
    }
}

// An address word of an option: `error` names the option and the word.
bool read_address(RunNames& names, const std::string& option, const std::string& word,
                  uint16_t& address, std::string& error) {
    uint32_t value = 0;
    std::string why;
    if (!read_word(names, word, WordUse::address, address_mask, value, why)) {
        error = option + " " + word + ": " + why + " (an address is 0-7FF)";
        return false;
    }
    address = static_cast<uint16_t>(value);
    return true;
}

// Reads the words that may be names, with the symbols known.
bool resolve_words(Options& options, RunNames& names, std::string& error) {
    uint16_t address = 0;
    if (!options.pc_word.empty()) {
        if (!read_address(names, "--pc", options.pc_word, address, error)) return false;
        options.pc = address;
    }
    if (!options.until_word.empty()) {
        if (!read_address(names, "--until", options.until_word, address, error)) return false;
        options.until = address;
    }
    if (!options.until_write_word.empty()) {
        const std::string& word = options.until_write_word;
        const size_t equals = word.find('=');
        if (!read_address(names, "--until-write", word.substr(0, equals), address, error)) {
            return false;
        }
        options.write_address = address;
        if (equals != std::string::npos) {
            uint32_t value = 0;
            std::string why;
            if (!read_word(names, word.substr(equals + 1), WordUse::value, 0xFF, value, why)) {
                error = "--until-write " + word + ": the value: " + why + " (a byte, 00-FF)";
                return false;
            }
            options.write_value = static_cast<int32_t>(value);
        }
    }
    if (!options.exit_code_word.empty()) {
        if (!read_address(names, "--exit-code", options.exit_code_word, address, error)) {
            return false;
        }
        options.exit_address = address;
    }
    if (!options.dump_word.empty()) {
        const size_t colon = options.dump_word.find(':');
        if (colon == std::string::npos) {
            error = "--dump " + options.dump_word + ": not START:END, two addresses in order";
            return false;
        }
        if (!read_address(names, "--dump", options.dump_word.substr(0, colon), options.dump_first,
                          error) ||
            !read_address(names, "--dump", options.dump_word.substr(colon + 1), options.dump_last,
                          error)) {
            return false;
        }
        if (options.dump_first > options.dump_last) {
            error = "--dump " + options.dump_word + ": not START:END, two addresses in order";
            return false;
        }
        options.dump = true;
    }
    if (options.cycles_given) {
        std::string why;
        if (!parse_run_time(options.cycles_word, options.crystal_hz, options.cycles, why)) {
            error = "--cycles " + options.cycles_word + ": not a decimal count or a time (20ms): " + why;
            return false;
        }
    }
    for (const std::string& word : options.expect_words) {
        Expectation expectation;
        std::string why;
        if (!parse_expectation(word, names, options.crystal_hz, expectation, why)) {
            error = "--expect " + word + ": " + why;
            return false;
        }
        if (expectation.what == Watched::uart && !options.uart) {
            error = "--expect " + word + " goes with --uart-out PIN:BAUD";
            return false;
        }
        options.expectations.push_back(expectation);
    }
    return true;
}

// Returns false with `error` set on a usage error.
// Every FILE option names a file, and no output is one of the inputs: a
// typo such as --vcd IMAGE or --profile F --listing F would replace it.
bool files_kept_apart(const ParsedArguments& parsed, const Options& options, std::string& error) {
    for (const GivenOption& given : parsed.options) {
        const char* argument = unit_options[given.index].argument;
        if (argument != nullptr && std::string(argument) == "FILE" && given.argument.empty()) {
            error = std::string(unit_options[given.index].name) + " needs a file name";
            return false;
        }
    }
    const std::pair<const char*, const std::string*> outputs[] = {{"--vcd", &options.vcd},
                                                                  {"--gtkw", &options.gtkw},
                                                                  {"--profile", &options.profile},
                                                                  {"--uart-out", &options.uart_file}};
    const std::pair<const char*, const std::string*> inputs[] = {{"IMAGE", &options.image},
                                                                 {"--stimulus", &options.stimulus},
                                                                 {"--listing", &options.listing},
                                                                 {"--symbols", &options.symbols}};
    for (const auto& [output_name, output] : outputs) {
        for (const auto& [input_name, input] : inputs) {
            if (output->empty() || *output == "-" || input->empty() || !files_are_the_same(*output, *input)) {
                continue;
            }
            error = std::string(output_name) + " " + *output + " is the " + input_name + " " +
                    *input + ": it would be written over";
            return false;
        }
    }
    return true;
}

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
    if (options.uart &&
        options.uart_baud > options.crystal_hz / crystal_cycles_per_instruction_cycle) {
        error = "--uart-out: the bit rate is above the instruction clock";
        return false;
    }
    return files_kept_apart(parsed, options, error);
}

// The symbols of --symbols FILE and the labels of --listing FILE.
bool load_names(const Options& options, const std::string& listing, RunNames& names,
                std::string& error) {
    std::vector<Symbol> symbols;
    if (!options.symbols.empty()) {
        std::string text;
        if (!read_bounded(options.symbols, listing_limit, symbols_limit_reason, text, error)) {
            return false;
        }
        std::vector<SymbolEntry> entries;
        SymbolFileError symbol_error;
        if (!read_symbol_file(text, entries, symbol_error)) {
            error = options.symbols + ":" + std::to_string(symbol_error.line) +
                    ": error: " + symbol_error.message;
            return false;
        }
        for (const SymbolEntry& entry : entries) symbols.push_back({entry.name, entry.value});
    }
    if (!options.listing.empty()) {
        for (const Symbol& symbol : listing_symbols(listing)) symbols.push_back(symbol);
    }
    names_take_symbols(names, std::move(symbols));
    return true;
}

// The stops the options ask for (unit/run_verdict.h).
StopRequest stop_request(const Options& options) {
    StopRequest request{};
    request.steps = options.steps_given;
    request.step_count = options.steps;
    request.cycles = options.cycles_given;
    request.cycle_count = options.cycles;
    request.limit = default_step_limit;
    if (options.until >= 0) {
        request.until = true;
        request.goals.push_back("--until " + options.until_word);
    }
    if (options.until_halt) {
        request.halt = true;
        request.goals.push_back("--until-halt");
    }
    if (options.write_address >= 0) {
        request.write = true;
        request.goals.push_back("--until-write " + options.until_write_word);
    }
    if (options.exit_address >= 0) {
        request.exit = true;
        request.goals.push_back("--exit-code " + options.exit_code_word);
    }
    for (const Expectation& expectation : options.expectations) {
        if (expectation.what == Watched::stop) request.expected.push_back(expectation.word);
    }
    return request;
}

LoadCounts load_object_stream(Cpu& cpu, const std::string& stream);

// Loads IMAGE as the unit's L command does; false with `error` for record
// text that does not read.
bool load_image(Cpu& cpu, const Options& options, const std::string& contents,
                LoadCounts& counts, std::string& error) {
    if (options.object) {
        counts = load_object_stream(cpu, contents);
        return true;
    }
    const RecordLoadResult result = load_record_text(cpu, contents);
    if (!result.ok) {
        error = options.image + ":" + std::to_string(result.line) + ": " + result.message;
        return false;
    }
    counts = result.counts;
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
bool write_gtkw(const Options& options, const VcdWriter& vcd, const std::string& uart_note,
                std::vector<std::string>& warnings, std::string& error) {
    std::error_code failed;
    const bool plain = std::filesystem::is_regular_file(options.vcd, failed);
    if (options.gtkw.empty() && !plain) return true;
    const std::string path = options.gtkw.empty() ? gtkw_name_for(options.vcd) : options.gtkw;
    std::string old;
    std::string why;
    if (std::filesystem::exists(path, failed) &&
        (!read_bounded(path, gtkw_limit, "no save file of the tool is that large", old, why) ||
         !gtkw_is_ours(old))) {
        warnings.push_back(path +
                           " is not the save file this tool wrote, or was changed since: left as "
                           "it is");
        return true;
    }
    const std::filesystem::path absolute = std::filesystem::absolute(options.vcd, failed);
    GtkwView view{failed ? options.vcd : absolute.lexically_normal().string(), vcd.selected,
                        vcd.changed,
                        vcd.from_time < vcd.last_time ? vcd.from_time : vcd.last_time,
                        vcd.last_time,
                        std::stoull(vcd_timescale(options.crystal_hz))};
    if (!uart_note.empty()) view.notes.push_back(uart_note);
    const std::string text = gtkw_text(view);
    Output file;
    if (!file.open(path, error)) return false;
    std::fwrite(text.data(), 1, text.size(), file.file);
    return file.close(error);
}

}  // namespace

constexpr char help_introduction[] =
    "Loads IMAGE into the simulated MC68705P3 unit, resets it and runs it without\n"
    "pacing, then prints a line naming IMAGE and the stop, and\n"
    "PC=ppp A=aa X=xx SP=ss CC=cc CYCLES=n STEPS=n STOP=reason.\n"
    "IMAGE is S1-S9 or Intel HEX record text. Without --steps or --cycles a run\n"
    "ends at the latest after 10000000 instructions (STOP=LIMIT). An address or\n"
    "value is 1-4 hex digits ($ or 0x allowed) or a name from --symbols or\n"
    "--listing, with an optional +N or -N.\n";
constexpr char help_end[] =
    "STOP is STEPS, CYCLES, UNTIL, HALT, WRITE, EXIT, LIMIT or ILLEGAL-OPCODE-xx.\n"
    "The stops asked for are --until, --until-halt, --until-write, --exit-code\n"
    "(else --steps and --cycles) and those of --expect STOP=; another fails the\n"
    "run. Exit status: 0 it stopped as asked and every expectation held, 1 it\n"
    "did not (a line each on standard error), 2 usage or file error. Warnings\n"
    "do not change it.\n";

int main(int argc, char** argv) {
    const ParsedArguments parsed = parse_tool_arguments(unit_tool_options, argc, argv);
    if (parsed.error.empty() && parsed.options.size() == 1 &&
        unit_options[parsed.options[0].index].alone) {
        if (parsed.options[0].index == unit_option_help) {
            std::cout << tool_help_text(unit_tool_options, help_introduction, help_end);
        } else {
            std::cout << tool_version_text(unit_tool_options);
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
            // The words quoted come from the file: control bytes are shown escaped.
            std::cerr << escape_controls(options.stimulus) << ":" << stimulus_error.line
                      << ": error: " << escape_controls(stimulus_error.message) << '\n';
            return exit_failure;
        }
    }
    std::string listing;
    if (!options.listing.empty() &&
        !read_bounded(options.listing, listing_limit, listing_limit_reason, listing, error)) {
        return fail(error);
    }
    RunNames names;
    if (!load_names(options, listing, names, error)) return fail(error);
    if (!resolve_words(options, names, error)) return usage_error(error);
    std::vector<std::string> warnings = names.warnings;
    if (options.crystal_hz < lowest_rated_crystal_hz || options.crystal_hz > highest_rated_crystal_hz) {
        warnings.push_back("a crystal of " + std::to_string(options.crystal_hz) +
                           " Hz is outside the MC68705P3's 0.4-4.2 MHz");
    }
    RamFill fill;
    if (!options.ram_fill.empty() && !parse_ram_fill(options.ram_fill, fill)) {
        return usage_error("--ram-fill " + options.ram_fill +
                           ": not a hex byte (00-FF), random or random:SEED (a decimal seed)");
    }

    static Cpu cpu;
    cpu_power_on(cpu);
    fill_ram(cpu, fill);
    // The same load into RAM of the opposite bytes tells which RAM bytes the
    // image writes: those that come out equal.
    static Cpu probe;
    probe = cpu;
    for (uint16_t address = ram_start; address <= ram_end; ++address) {
        probe.memory[address] = static_cast<uint8_t>(~cpu.memory[address]);
    }
    LoadCounts counts{};
    if (!load_image(cpu, options, contents, counts, error)) return fail(error);
    load_image(probe, options, contents, counts, error);
    static RunChecks checks;
    checks.reads = checks.stack = checks.pins = !options.unchecked;
    checks.write_address = options.write_address;
    checks.write_value = options.write_value;
    checks.exit_address = options.exit_address;
    static bool loaded[address_space_size];
    for (uint16_t address = ram_start; address <= ram_end; ++address) {
        loaded[address] = probe.memory[address] == cpu.memory[address];
    }
    checks_start(checks, loaded);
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
    static TraceNames trace_names_of_run;
    if (options.trace && !names.symbols.empty()) trace_names_of_run = trace_names(names);
    const TraceSink trace{write_to_file, stdout,
                          names.symbols.empty() ? nullptr : &trace_names_of_run};
    const bool bounded = options.steps_given || options.cycles_given;
    const RunPlan plan{
        bounded ? (options.steps_given ? options.steps : UINT64_MAX) : default_step_limit,
        options.cycles, options.until, options.until_halt,
        options.stimulus.empty() ? nullptr : &stimulus};
    const bool checked =
        !options.unchecked || options.write_address >= 0 || options.exit_address >= 0;
    const RunWatchers watchers{options.trace ? &trace : nullptr,
                               options.vcd.empty() ? nullptr : &vcd,
                               options.profile.empty() ? nullptr : &profile,
                               checked ? &checks : nullptr,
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
            warnings.push_back("UART " + pin + ": " + warning.text);
        }
    }
    std::fflush(stdout);
    if (!options.vcd.empty()) {
        vcd_finish(vcd, cpu);
        if (!vcd_file.close(error)) return fail(error);
        std::string note;
        if (options.uart) {
            note = "UART P" + std::string(1, static_cast<char>('A' + options.uart_port)) +
                   static_cast<char>('0' + options.uart_bit) + " " +
                   std::to_string(options.uart_baud) + ": " + uart_hex(uart.bytes) + " " +
                   quote_text(uart.bytes);
        }
        if (!write_gtkw(options, vcd, note, warnings, error)) return fail(error);
    }
    if (!options.profile.empty()) {
        Output profile_file;
        if (!profile_file.open(options.profile, error)) return fail(error);
        const std::string text = options.listing.empty() ? profile_table(profile, names)
                                                         : profile_listing(profile, listing);
        std::fwrite(text.data(), 1, text.size(), profile_file.file);
        if (!profile_file.close(error)) return fail(error);
    }
    for (const std::string& warning : checks_warnings(checks, options.stimulus, names)) {
        warnings.push_back(warning);
    }
    if (!options.stimulus.empty()) {
        const std::string left = stimulus_left_warning(stimulus, options.stimulus);
        if (!left.empty()) warnings.push_back(left);
    }
    if (!options.profile.empty() && !options.listing.empty()) {
        const std::string mismatch = listing_mismatch_warning(profile, listing, cpu, options.listing);
        if (!mismatch.empty()) warnings.push_back(mismatch);
    }
    for (const std::string& warning : warnings) {
        std::cerr << options.image << ": warning: " << escape_controls(warning) << '\n';
    }

    const std::string reason = stop_reason_text(end, bounded, cpu_opcode_at_pc(cpu));
    const StopRequest request = stop_request(options);
    std::cout << options.image << ": "
              << stop_line(end, reason, cpu, names, default_step_limit, checks) << '\n';
    if (fill.random) {
        std::cout << options.image << ": RAM filled at random from seed " << fill.seed
                  << " (--ram-fill random:" << fill.seed << " repeats it)\n";
    }
    std::cout << state_line(cpu, reason) << '\n';
    if (options.uart) {
        std::cout << "UART=" << uart_hex(uart.bytes) << ' ' << quote_text(uart.bytes) << '\n';
    }
    if (options.dump) std::cout << dump_lines(cpu, options.dump_first, options.dump_last);
    std::cout.flush();

    int status = options.warnings_as_errors && !warnings.empty() ? exit_expectation_failed : 0;
    if (!stop_asked(request, end, reason)) {
        std::cerr << options.image << ": "
                  << stop_failure_line(request, end, reason, cpu, names, checks) << '\n';
        status = exit_expectation_failed;
    }
    const std::string exit_failure_line = exit_code_failure(end, checks, names);
    if (!exit_failure_line.empty()) {
        std::cerr << options.image << ": " << exit_failure_line << '\n';
        status = exit_expectation_failed;
    }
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
