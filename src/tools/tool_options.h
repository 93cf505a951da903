// The options of a command-line tool as one table, which drives the parsing
// of its arguments, its usage line and the option lines of its --help, so
// that the three always agree (the manual pages are checked against --help).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ToolOption {
    const char* name;      // "--listing"
    const char* argument;  // the word that follows it in the usage, "FILE"; nullptr: none;
                           // "[=N]": an optional argument joined to the name, --name=N
    const char* help;      // what it does; each '\n' starts a line under the first
    bool alone;            // answers by itself (--help, --version), whatever else is given
    bool required = false; // must be given: the usage shows it without brackets
};

struct ToolOptions {
    const char* program;   // "quillmor-asm"
    const char* operands;  // the words before the options in the usage: "SOURCE"
    const ToolOption* table;
    size_t count;
};

// An option as given: its position in the table, and its argument ("" for none).
struct GivenOption {
    size_t index;
    std::string argument;
};

struct ParsedArguments {
    std::vector<GivenOption> options;   // in the order given; only the answering
                                        // option when one that stands alone was given
    std::vector<std::string> operands;  // the words that are not options, in order
    std::string error;                  // empty when the words parse: "unknown option --bogus"
};

// Every word from argv[1] on: a word that begins with '-' (and is not just
// "-") is an option of the table, followed by its argument when it takes one.
ParsedArguments parse_tool_arguments(const ToolOptions& tool, int argc, const char* const* argv);

// "usage: quillmor-asm SOURCE [--listing FILE] ... [--quiet]" on one line,
// for error messages (a required option without brackets); the options that
// stand alone are left out.
std::string tool_usage_line(const ToolOptions& tool);

// The usage for --help: the same line folded within 79 columns, then a line
// "       quillmor-asm --help | --version" for the options that stand alone.
std::string tool_usage_text(const ToolOptions& tool);

// A line for each option, "  --listing FILE   the listing", the help
// texts aligned in one column.
std::string tool_options_text(const ToolOptions& tool);

// The whole --help: the usage, then `introduction`, the option lines and
// `end`, the words each tool adds around its options.
std::string tool_help_text(const ToolOptions& tool, const char* introduction, const char* end);

// The answer to --version: "quillmor-asm XV1.3" and a new line.
std::string tool_version_text(const ToolOptions& tool);
