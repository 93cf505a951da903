// quillmor-asm: the ASSEMBLE command for scripts and build files.
//
//   quillmor-asm SOURCE [--listing FILE] [--object FILE] [--srec FILE]
//                       [--ihex FILE] [--symbols FILE] [--quiet]
//   quillmor-asm --help | --version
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
// or file error.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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
#include "base/version.h"
#include "core/products.h"
#include "core/shared_state.h"
#include "core/text_store.h"
#include "platform/files.h"

namespace {

constexpr int exit_success = 0;
constexpr int exit_assembly_error = 1;
constexpr int exit_usage_or_file_error = 2;
constexpr char usage[] =
    "usage: quillmor-asm SOURCE [--listing FILE] [--object FILE] [--srec FILE] [--ihex FILE] "
    "[--symbols FILE] [--quiet]";
constexpr char help_text[] =
    "       quillmor-asm --help | --version\n"
    "Assembles the MC68705 source SOURCE as the ASSEMBLE command does and writes\n"
    "what it makes. Line ends may be CR LF or LF (a bare LF is read as CR LF).\n"
    "  --listing FILE   the listing, CR LF line ends\n"
    "  --object FILE    the object stream\n"
    "  --srec FILE      S1-S9 records\n"
    "  --ihex FILE      Intel HEX records\n"
    "  --symbols FILE   the symbol table: a line NAME VALUE each, sorted by name,\n"
    "                   VALUE in 4 hex digits\n"
    "  --quiet          nothing on standard output\n"
    "  --help           this text\n"
    "  --version        the name and version\n"
    "Exit status: 0 assembled, 1 assembly error, 2 usage or file error.\n";

enum OutputKind {
    output_listing,
    output_object,
    output_srec,
    output_ihex,
    output_symbols,
    output_kind_count
};

struct OutputFlag {
    std::string_view flag;
    OutputKind kind;
};

constexpr OutputFlag output_flags[] = {
    {"--listing", output_listing}, {"--object", output_object},   {"--srec", output_srec},
    {"--ihex", output_ihex},       {"--symbols", output_symbols},
};
static_assert(std::size(output_flags) == output_kind_count);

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
};

int fail(const std::string& message) {
    std::cerr << "quillmor-asm: " << message << '\n';
    return exit_usage_or_file_error;
}

// False (with the message printed) on a usage error.
bool parse_arguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help" || argument == "--version") {
            options.request = argument == "--help" ? Request::help : Request::version;
            return true;
        }
        if (argument == "--quiet") {
            options.quiet = true;
            continue;
        }
        bool matched = false;
        for (const OutputFlag& output : output_flags) {
            if (argument != output.flag) continue;
            if (i + 1 == argc) {
                fail(std::string(argument) + " needs a file name; " + usage);
                return false;
            }
            options.outputs[output.kind] = argv[++i];
            matched = true;
        }
        if (matched) continue;
        if (argument.size() > 1 && argument[0] == '-') {
            fail("unknown option " + std::string(argument) + "; " + usage);
            return false;
        }
        if (!options.source.empty()) {
            fail("more than one SOURCE; " + std::string(usage));
            return false;
        }
        options.source = argument;
    }
    if (options.source.empty()) {
        fail(usage);
        return false;
    }
    return true;
}

// Reads the source file into source_buffer byte for byte, as LOAD does;
// false (message printed) on failure, also when the file is over the
// store's capacity. The assembler reads a bare LF as CR LF.
bool load_source_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("cannot read " + path + ": " + std::generic_category().message(errno));
        return false;
    }
    // One byte more than the store takes tells an oversize file.
    static char text[source_capacity + 1];
    in.read(text, sizeof text);
    if (in.bad()) {
        fail("cannot read " + path);
        return false;
    }
    const auto length = static_cast<uint32_t>(in.gcount());
    if (length > source_capacity) {
        fail(path + " is over " + std::to_string(source_capacity) + " bytes");
        return false;
    }
    write_text(source_buffer, 0, reinterpret_cast<const uint8_t*>(text), length);
    set_text_length(source_buffer, length);
    return true;
}

// The line of error_line_position, counted from 1; at the end of a text the
// line after the last one.
uint32_t error_line_number() {
    uint32_t index = linear_index(error_line_position);
    if (index >= source_buffer.length) return count_lines(source_buffer) + 1;
    uint32_t line = 1;
    for (uint32_t i = 0; i < index; ++i) {
        if (byte_at(source_buffer, pos_from_index(i)) == '\n') ++line;
    }
    return line;
}

std::string listing_bytes() {
    std::string text(listing_buffer.length, '\0');
    read_text(listing_buffer, 0, reinterpret_cast<uint8_t*>(text.data()), listing_buffer.length);
    return text;
}

// "NAME VALUE" lines sorted by name (byte order), VALUE in 4 hex digits.
std::string symbol_lines() {
    struct Entry {
        std::string name;
        int32_t value;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < symbol_table.symbol_count; ++i) {
        char bytes[sizeof(uint64_t) + 1] = {};
        std::memcpy(bytes, &symbol_table.symbol_names[i], sizeof(uint64_t));
        entries.push_back({bytes, symbol_table.symbol_values[i]});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    std::string text;
    for (const Entry& entry : entries) {
        char value[8];
        std::snprintf(value, sizeof value, "%04X", static_cast<unsigned>(entry.value) & 0xFFFFu);
        text += entry.name + ' ' + value + '\n';
    }
    return text;
}

std::string output_bytes(OutputKind kind) {
    if (kind == output_listing) return listing_bytes();
    if (kind == output_symbols) return symbol_lines();
    if (kind == output_object) {
        return std::string(reinterpret_cast<const char*>(object_buffer), object_length);
    }
    static ObjectImage image;
    image_from_stream(object_buffer, object_length, image);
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
    FileHandle handle;
    int error = file_create_output(path, handle);
    if (error == dos_ok) {
        uint32_t written = 0;
        const auto count = static_cast<uint32_t>(bytes.size());
        error = file_write(handle, reinterpret_cast<const uint8_t*>(bytes.data()), count, written);
        if (error == dos_ok && written != count) error = dos_disc_full;
        if (error == dos_ok) {
            error = file_close(handle);
        } else {
            file_discard(handle);
        }
    }
    if (error != dos_ok) {
        fail("cannot write " + path + ": " + write_failure_reason(error));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_arguments(argc, argv, options)) return exit_usage_or_file_error;
    if (options.request == Request::help) {
        std::cout << usage << '\n' << help_text;
        return exit_success;
    }
    if (options.request == Request::version) {
        std::cout << "quillmor-asm " << quillmor_version << '\n';
        return exit_success;
    }
    if (!load_source_file(options.source)) return exit_usage_or_file_error;
    current_file_name = std::filesystem::path(options.source).filename().string();

    if (!options.quiet) assembler_use_sink(&standard_output_sink);
    assemble_source();
    std::cout.flush();
    if (error_flag) {
        std::cerr << options.source << ':' << error_line_number()
                  << ": error: " << message_of(assembler.error_code).words << '\n';
        return exit_assembly_error;
    }
    for (int kind = 0; kind < output_kind_count; ++kind) {
        const std::string& path = options.outputs[kind];
        if (path.empty()) continue;
        if (!write_output(path, output_bytes(static_cast<OutputKind>(kind)))) {
            return exit_usage_or_file_error;
        }
    }
    return exit_success;
}
