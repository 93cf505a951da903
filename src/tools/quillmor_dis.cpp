// quillmor-dis: an MC68705 image back to source for the assembler.
//
//   quillmor-dis IMAGE -o NAME.SRC [OPTION...]   (option_table below: the
//   quillmor-dis --help | --version              usage and --help come from it)
//
// Reads IMAGE (S-records, Intel HEX, the object stream of quillmor-asm
// --object, or with --origin a raw binary image), follows its code from the
// vectors and the entries, writes the source in the assembler's syntax, and
// assembles that source in process with the program's own assembler: only
// when it gives exactly the image's bytes at exactly their addresses is the
// source written. Errors in an input name its file and line; exit status 0
// written, 1 an input that does not read or a source that cannot be made or
// checked, 2 usage or file error.
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/hex.h"
#include "base/version.h"
#include "disasm/analysis.h"
#include "disasm/disassembler.h"
#include "disasm/image_input.h"
#include "disasm/round_trip.h"
#include "platform/files.h"
#include "tools/bounded_read.h"
#include "tools/output_file.h"
#include "tools/tool_options.h"

namespace {

constexpr int exit_success = 0;
constexpr int exit_input_error = 1;
constexpr int exit_usage_or_file_error = 2;

enum OptionIndex {
    option_output,
    option_origin,
    option_keep_zeros,
    option_entry,
    option_names,
    option_quiet,
    option_help,
    option_version,
    option_count
};

constexpr ToolOption option_table[] = {
    {"-o", "FILE", "the source to write (- for standard output)", false, true},
    {"--origin", "ADDR", "IMAGE is a raw binary image whose first byte goes at ADDR\n(hex)", false},
    {"--keep-zeros", nullptr, "a raw image's 00 bytes are bytes of the image, not\nunprogrammed ones",
     false},
    {"--entry", "ADDR", "code starts at ADDR too, beside the vectors' targets\n(may be given again)",
     false},
    {"--names", "FILE",
     "the analysis: names, comments, code, data, text and\nword ranges; the symbol file of "
     "quillmor-asm is one\n(may be given again)",
     false},
    {"--quiet", nullptr, "no summary and no notes on standard error", false},
    {"--help", nullptr, "this text", true},
    {"--version", nullptr, "the name and version", true},
};
static_assert(std::size(option_table) == option_count);

constexpr ToolOptions tool{"quillmor-dis", "IMAGE", option_table, option_count};

constexpr char help_introduction[] =
    "Disassembles the MC68705 image IMAGE (S-records, Intel HEX, the object stream\n"
    "quillmor-asm writes, or a raw image with --origin) into a source that\n"
    "quillmor-asm and ASSEMBLE turn back into exactly its bytes; checked before\n"
    "the source is written.\n";
constexpr char help_end[] =
    "Exit status: 0 written, 1 an input that does not read or a source that cannot\n"
    "be made, 2 usage or file error.\n";

constexpr size_t input_limit = 4u << 20;  // far more than any record file of 2 KB
constexpr char input_limit_reason[] = "no image of 2 KB has records that long";

struct Options {
    bool help = false;
    bool version = false;
    std::string image;
    std::string output;
    bool raw = false;
    uint16_t origin = 0;
    bool keep_zeros = false;
    bool quiet = false;
    std::vector<uint16_t> entries;
    std::vector<std::string> names;
};

int fail(const std::string& message, int status = exit_usage_or_file_error) {
    std::cerr << "quillmor-dis: " << message << '\n';
    return status;
}

bool read_chip_address(const std::string& word, uint16_t& address) {
    uint64_t value = 0;
    if (!parse_prefixed_hex(word, 4, value) || value >= chip_address_count) return false;
    address = static_cast<uint16_t>(value);
    return true;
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
        uint16_t address = 0;
        switch (given.index) {
            case option_help:
                options.help = true;
                break;
            case option_version:
                options.version = true;
                break;
            case option_output:
                options.output = given.argument;
                break;
            case option_keep_zeros:
                options.keep_zeros = true;
                break;
            case option_quiet:
                options.quiet = true;
                break;
            case option_names:
                options.names.push_back(given.argument);
                break;
            case option_origin:
            case option_entry:
                if (!read_chip_address(given.argument, address)) {
                    fail(std::string(option_table[given.index].name) + " " + given.argument +
                         ": not an address 000-7FF in hex");
                    return false;
                }
                if (given.index == option_origin) {
                    options.raw = true;
                    options.origin = address;
                } else {
                    options.entries.push_back(address);
                }
                break;
            default:
                break;
        }
    }
    if (options.help || options.version) return true;
    if (parsed.operands.size() != 1) {
        fail(std::string(parsed.operands.empty() ? "no IMAGE" : "more than one IMAGE") + "; " +
             usage);
        return false;
    }
    options.image = parsed.operands[0];
    if (options.output.empty()) {
        // Record files are often named .SRC too: a default name could overwrite one.
        fail("-o FILE is required (- for standard output); " + usage);
        return false;
    }
    if (options.keep_zeros && !options.raw) {
        fail("--keep-zeros is for a raw image (--origin): records' bytes are all kept");
        return false;
    }
    return true;
}

// The note for an output name LOAD cannot find by name: at most 8 upper-case
// letters or digits and ".SRC"; "" for one it can.
std::string load_name_note(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = name.size() >= 4 ? name.size() - 4 : 0;
    bool loadable = name.size() > 4 && name.size() <= 12 && name.compare(dot, 4, ".SRC") == 0;
    for (size_t i = 0; loadable && i < dot; ++i) {
        const char c = name[i];
        loadable = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    if (loadable) return "";
    return "note: LOAD finds a source by a name of at most 8 upper-case letters or digits "
           "and .SRC; " + name + " is not one";
}

// Any byte of a file name a comment line could not hold, as '?'.
std::string printable_name(const std::string& name) {
    std::string text = name;
    for (char& c : text) {
        if (static_cast<uint8_t>(c) < 0x20 || static_cast<uint8_t>(c) > 0x7E) c = '?';
    }
    return text;
}

bool write_output(const std::string& path, const std::string& bytes) {
    if (path == "-") {
        std::cout << bytes;
        std::cout.flush();
        if (!std::cout) fail("cannot write the standard output");
        return static_cast<bool>(std::cout);
    }
    const int error = write_whole_output(path, bytes);
    if (error != dos_ok) {
        fail("cannot write " + path + (error == dos_disc_full ? ": no space left" : ""));
        return false;
    }
    return true;
}

// The analysis files, read in order; the status to end with, or -1.
int read_names(const Options& options, Analysis& analysis) {
    for (size_t i = 0; i < options.names.size(); ++i) {
        std::string text;
        std::string error;
        if (!unit_tool::read_bounded(options.names[i], input_limit, input_limit_reason, text,
                                     error)) {
            return fail(error);
        }
        const AnalysisError fault = read_analysis(text, static_cast<uint16_t>(i), analysis);
        if (fault.failed) {
            std::cerr << options.names[fault.place.file] << ':' << fault.place.line
                      << ": error: " << fault.message << '\n';
            return exit_input_error;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_arguments(argc, argv, options)) return exit_usage_or_file_error;
    if (options.help) {
        std::cout << tool_help_text(tool, help_introduction, help_end);
        return exit_success;
    }
    if (options.version) {
        std::cout << tool_version_text(tool);
        return exit_success;
    }
    if (options.output != "-") {
        std::vector<std::string> inputs = options.names;
        inputs.push_back(options.image);
        for (const std::string& input : inputs) {
            if (files_are_the_same(input, options.output)) {
                return fail("-o " + options.output + " would overwrite the input " + input);
            }
        }
    }
    std::string input;
    std::string error;
    if (!unit_tool::read_bounded(options.image, input_limit, input_limit_reason, input, error)) {
        return fail(error);
    }
    const ImageReadResult read =
        read_image(input, {options.raw, options.origin, options.keep_zeros});
    if (!read.ok) {
        std::cerr << options.image;
        if (read.line != 0) std::cerr << ':' << read.line;
        std::cerr << ": error: " << read.message << '\n';
        return exit_input_error;
    }
    Analysis analysis;
    const int names_status = read_names(options, analysis);
    if (names_status >= 0) return names_status;
    for (const uint16_t entry : options.entries) {
        if (!read.image.present[entry]) {
            const char digits[] = {hex_digit(entry >> 8u), hex_digit(entry >> 4u), hex_digit(entry),
                                   '\0'};
            return fail("--entry " + std::string(digits) + ": the image has no byte there");
        }
    }

    const size_t byte_count = present_byte_count(read.image);  // before unprogrammed are left out
    DisassemblyOptions disassembly{options.entries, &analysis, {}};
    disassembly.heading = {
        "Made by quillmor-dis " + std::string(quillmor_version) + " from " +
            printable_name(options.image) + ", " + std::to_string(byte_count) + " bytes of " +
            image_kind_name(read.kind) + ".",
    };
    const DisassemblyResult result = disassemble(read.image, disassembly);
    if (!result.ok) return fail(result.message, exit_input_error);
    const RoundTripResult check = check_round_trip(result.source, result.image);
    if (!check.ok) {
        return fail("the source does not assemble back to the image (" + check.message +
                        "); nothing written",
                    exit_input_error);
    }
    if (!write_output(options.output, result.source)) return exit_usage_or_file_error;
    if (!options.quiet) {
        for (const std::string& note : result.notes) std::cerr << "quillmor-dis: note: " << note << '\n';
        if (options.output != "-") {
            const std::string note = load_name_note(options.output);
            if (!note.empty()) std::cerr << "quillmor-dis: " << note << '\n';
        }
        std::cerr << "quillmor-dis: " << byte_count - result.left_out << " bytes";
        if (result.left_out > 0) std::cerr << " (and " << result.left_out << " unprogrammed left out)";
        std::cerr << ", " << result.code_bytes
                  << " of them in " << result.instruction_count << " instructions; "
                  << result.source.size() << " bytes of source, object stream "
                  << result.object_stream_bytes << " bytes; assembled back and compared\n";
    }
    return exit_success;
}
