// quillmor-asm: the ASSEMBLE command for scripts and build files.
//
//   quillmor-asm SOURCE [OPTION...]   (option_table below: the usage and --help
//   quillmor-asm --help | --version    are made from it)
//
// Reads SOURCE into the source store and runs the very assembler of the
// program on it. The file goes into the store byte for byte, as LOAD puts
// it there, so the tool and the program assemble the same file alike; the
// assembler reads a LF not preceded by CR as CR LF, so a source saved by a
// Linux editor assembles as the same source saved with CR LF. Standard output
// gets the lines ASSEMBLE prints on the screen (unless --quiet); an assembly
// error also gives "SOURCE:LINE: error: MESSAGE" on standard error. Output
// files are written only after a successful run, each through a unique
// temporary file renamed into place (a device, a FIFO or a standard stream
// is written directly). Exit status: 0 success, 1 assembly error, 2 usage
// or file error. --expand-tabs[=N] turns each tab of SOURCE into the blanks
// up to the next tab stop (every N columns, 8 by default) before the
// assembly, for sources from editors that write tabs; without it a tab is an
// ordinary character, as in the program, and an error on a line holding one
// says so.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "assembler/assembler.h"
#include "assembler/assembler_output.h"
#include "assembler/assembler_state.h"
#include "assembler/messages.h"
#include "assembler/object_records.h"
#include "assembler/symbol_table.h"
#include "formats/symbol_file.h"
#include "base/version.h"
#include "core/products.h"
#include "core/text_file.h"
#include "core/text_store.h"
#include "platform/files.h"
#include "tools/expand_tabs.h"
#include "tools/output_file.h"
#include "tools/tool_options.h"

namespace {

constexpr int exit_success = 0;
constexpr int exit_assembly_error = 1;
constexpr int exit_usage_or_file_error = 2;

// The options, in the order of OptionIndex; the first five name the output files.
enum OptionIndex {
    option_listing,
    option_object,
    option_srec,
    option_ihex,
    option_symbols,
    option_quiet,
    option_expand_tabs,
    option_help,
    option_version,
    option_count
};

constexpr ToolOption option_table[] = {
    {"--listing", "FILE", "the listing, CR LF line ends", false},
    {"--object", "FILE", "the object stream", false},
    {"--srec", "FILE", "S1-S9 records", false},
    {"--ihex", "FILE", "Intel HEX records", false},
    {"--symbols", "FILE",
     "the symbol table: a line NAME VALUE each, sorted by name,\nVALUE in 4 hex digits", false},
    {"--quiet", nullptr, "nothing on standard output", false},
    {"--expand-tabs", "[=N]",
     "tabs to blanks up to the next stop, every N columns\n(8 unless given), before the assembly",
     false},
    {"--help", nullptr, "this text", true},
    {"--version", nullptr, "the name and version", true},
};
static_assert(std::size(option_table) == option_count);

constexpr ToolOptions tool{"quillmor-asm", "SOURCE", option_table, option_count};

constexpr char help_introduction[] =
    "Assembles the MC68705 source SOURCE as the ASSEMBLE command does and writes\n"
    "what it makes. Line ends may be CR LF or LF (a bare LF is read as CR LF).\n";
constexpr char help_end[] = "Exit status: 0 assembled, 1 assembly error, 2 usage or file error.\n";

enum OutputKind {
    output_listing,
    output_object,
    output_srec,
    output_ihex,
    output_symbols,
    output_kind_count
};

// An output option's index in the table is its output kind.
static_assert(int(output_listing) == option_listing && int(output_object) == option_object &&
              int(output_srec) == option_srec && int(output_ihex) == option_ihex &&
              int(output_symbols) == option_symbols && int(output_kind_count) == option_quiet);

// Standard output shows the lines ASSEMBLE shows on the screen; the tool has no bell.
void print_line(std::string_view text, bool) {
    std::cout << text << '\n';
}
void no_tone() {}
constexpr AssemblerSink standard_output_sink{print_line, no_tone};

enum class Request { assemble, help, version };

struct Options {
    Request request = Request::assemble;
    std::string source;
    std::string outputs[output_kind_count];  // empty: not asked for
    bool quiet = false;
    int tab_stop = 0;  // --expand-tabs: the columns between stops; 0: tabs stay
};

constexpr int default_tab_stop = 8;
constexpr int largest_tab_stop = 80;

// The N of --expand-tabs[=N]: 1 to 80, 8 when not given; 0 when it does not read.
int tab_stop_of(const std::string& argument) {
    if (argument.empty()) return default_tab_stop;
    if (argument.size() > 2 || argument.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const int stop = std::stoi(argument);
    return stop >= 1 && stop <= largest_tab_stop ? stop : 0;
}

int fail(const std::string& message) {
    std::cerr << "quillmor-asm: " << message << '\n';
    return exit_usage_or_file_error;
}

// False (with the message printed) on a usage error.
bool parse_arguments(int argc, char** argv, Options& options) {
    const ParsedArguments parsed = parse_tool_arguments(tool, argc, argv);
    const std::string usage = tool_usage_line(tool);
    if (!parsed.error.empty()) {
        fail(parsed.error + "; " + usage);
        return false;
    }
    for (const GivenOption& given : parsed.options) {
        if (given.index == option_help) options.request = Request::help;
        if (given.index == option_version) options.request = Request::version;
        if (given.index == option_quiet) options.quiet = true;
        if (given.index == option_expand_tabs) {
            options.tab_stop = tab_stop_of(given.argument);
            if (options.tab_stop == 0) {
                fail("--expand-tabs=" + given.argument + ": N is a number of columns from 1 to " +
                     std::to_string(largest_tab_stop) + "; " + usage);
                return false;
            }
        }
        if (given.index < output_kind_count) {
            if (given.argument.empty()) {
                fail(std::string(option_table[given.index].name) + " needs a file name; " + usage);
                return false;
            }
            options.outputs[given.index] = given.argument;
        }
    }
    if (options.request != Request::assemble) return true;
    if (parsed.operands.size() > 1) {
        fail("more than one SOURCE; " + usage);
        return false;
    }
    if (parsed.operands.empty()) {
        fail(usage);
        return false;
    }
    options.source = parsed.operands[0];
    // An output named as the source would replace it: a typo, refused
    // before anything is read or written.
    for (const std::string& output : options.outputs) {
        if (!output.empty() && files_are_the_same(output, options.source)) {
            fail("the output " + output + " is the source " + options.source);
            return false;
        }
    }
    return true;
}

// Reads the source file into source_buffer byte for byte, as LOAD does;
// false (message printed) on failure, also when the file is over the
// store's capacity. The assembler reads a bare LF as CR LF.
bool load_source_file(const std::string& path, int tab_stop) {
    static uint8_t text[source_capacity];
    uint32_t length = 0;
    switch (read_host_text_file(path, text, source_capacity, length)) {
        case TextReadResult::read:
            break;
        case TextReadResult::too_large:
            fail(path + " is over " + std::to_string(source_capacity) + " bytes");
            return false;
        case TextReadResult::open_failed:
            fail("cannot read " + path + ": " + std::generic_category().message(errno));
            return false;
        default:
            fail("cannot read " + path);
            return false;
    }
    if (tab_stop == 0) {
        write_text(source_buffer, text_start(), text, length);
        set_text_length(source_buffer, length);
        return true;
    }
    const std::string expanded =
        expand_tabs(std::string_view(reinterpret_cast<const char*>(text), length), tab_stop);
    if (expanded.size() > source_capacity) {
        fail(path + " is over " + std::to_string(source_capacity) + " bytes with its tabs expanded");
        return false;
    }
    const auto expanded_length = static_cast<uint32_t>(expanded.size());
    write_text(source_buffer, text_start(), reinterpret_cast<const uint8_t*>(expanded.data()),
               expanded_length);
    set_text_length(source_buffer, expanded_length);
    return true;
}

// Whether the line at `line` (up to its LF) holds a tab.
bool line_holds_tab(TextPos line) {
    for (TextPos pos = line; !at_or_past_end(source_buffer, pos); step_forward(pos)) {
        const uint8_t byte = byte_at(source_buffer, pos);
        if (byte == '\n') return false;
        if (byte == '\t') return true;
    }
    return false;
}

// The line of error_line_position, counted from 1; at the end of a text the
// line after the last one.
uint32_t error_line_number(TextPos error_line_position) {
    if (at_or_past_end(source_buffer, error_line_position)) return count_lines(source_buffer) + 1;
    uint32_t line = 1;
    for (TextPos pos = text_start(); pos < error_line_position; step_forward(pos)) {
        if (byte_at(source_buffer, pos) == '\n') ++line;
    }
    return line;
}

std::string listing_bytes() {
    std::string text(listing_buffer.length, '\0');
    read_text(listing_buffer, text_start(), reinterpret_cast<uint8_t*>(text.data()),
              listing_buffer.length);
    return text;
}

// The symbol file (formats/symbol_file.h) of the symbols defined.
std::string symbol_lines(const SymbolTable& symbol_table) {
    std::vector<SymbolEntry> entries;
    for (int i = 0; i < symbol_table.symbol_count; ++i) {
        char bytes[sizeof(uint64_t) + 1] = {};
        std::memcpy(bytes, &symbol_table.symbol_names[i], sizeof(uint64_t));
        entries.push_back(
            {bytes, static_cast<uint16_t>(static_cast<unsigned>(symbol_table.symbol_values[i]))});
    }
    return symbol_file_text(std::move(entries));
}

std::string output_bytes(OutputKind kind, const SymbolTable& symbol_table) {
    if (kind == output_listing) return listing_bytes();
    if (kind == output_symbols) return symbol_lines(symbol_table);
    if (kind == output_object) {
        return std::string(reinterpret_cast<const char*>(products.object_buffer),
                           products.object_length);
    }
    static ObjectImage image;
    image_from_stream(products.object_buffer, products.object_length, image);
    return kind == output_srec ? s_records_from_image(image) : intel_hex_from_image(image);
}

// Why an output file could not be written, in words.
std::string write_failure_reason(int dos_error) {
    switch (dos_error) {
        case dos_access_denied:
            return "permission denied, or not a file, a device or a FIFO";
        case dos_path_not_found:
        case dos_file_not_found:
            return "no such directory";
        case dos_write_protected:
            return "read-only file system";
        case dos_disc_full:
            return "no space left";
        default:
            return "write error";
    }
}

// Writes `bytes` to `path` through the platform's replacement of a file: a
// unique temporary file beside it renamed over it (the file a link names,
// the link kept), or straight into a device, a FIFO or a standard stream.
bool write_output(const std::string& path, const std::string& bytes) {
    const int error = write_whole_output(path, bytes);
    if (error != dos_ok) {
        std::error_code status_error;
        static_cast<void>(std::filesystem::status(path, status_error));
        const bool link_loop = status_error == std::errc::too_many_symbolic_link_levels;
        fail("cannot write " + path + ": " +
             (link_loop ? std::string("a loop of symbolic links") : write_failure_reason(error)));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // TERM or HUP while an output is written leaves no temporary file.
    file_remove_temporary_on_signals();
    Options options;
    if (!parse_arguments(argc, argv, options)) return exit_usage_or_file_error;
    if (options.request == Request::help) {
        std::cout << tool_usage_text(tool) << help_introduction << tool_options_text(tool)
                  << help_end;
        return exit_success;
    }
    if (options.request == Request::version) {
        std::cout << "quillmor-asm " << quillmor_version << '\n';
        return exit_success;
    }
    if (!load_source_file(options.source, options.tab_stop)) return exit_usage_or_file_error;
    const std::string file_name = std::filesystem::path(options.source).filename().string();

    const AssemblyResult result =
        assemble_source(source_buffer, file_name, listing_buffer, products,
                        options.quiet ? nullptr : &standard_output_sink);
    std::cout.flush();
    if (result.error_mark.error_flag) {
        std::cerr << options.source << ':'
                  << error_line_number(result.error_mark.error_line_position)
                  << ": error: " << message_of(result.error_code).words << '\n';
        if (line_holds_tab(result.error_mark.error_line_position)) {
            std::cerr << options.source << ':'
                      << error_line_number(result.error_mark.error_line_position)
                      << ": note: the line holds a tab, which the assembler reads as an ordinary "
                         "character, not a blank; --expand-tabs turns tabs into blanks\n";
        }
        return exit_assembly_error;
    }
    for (int kind = 0; kind < output_kind_count; ++kind) {
        const std::string& path = options.outputs[kind];
        if (path.empty()) continue;
        if (!write_output(path, output_bytes(static_cast<OutputKind>(kind), result.symbol_table))) {
            return exit_usage_or_file_error;
        }
    }
    return exit_success;
}
