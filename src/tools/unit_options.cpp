// The usage line and the help of quillmor-unit, made from its option table.
#include "tools/unit_options.h"

namespace unit_tool {

namespace {

constexpr char command_words[] = "usage: quillmor-unit run IMAGE";
constexpr size_t line_width = 80;
constexpr size_t help_column = 24;

std::string option_words(const UnitOption& option) {
    std::string words = option.name;
    if (option.argument != nullptr) words += std::string(" ") + option.argument;
    return words;
}

bool in_usage(const UnitOption& option) {
    const std::string_view name = option.name;
    return name != "--help" && name != "--version";
}

}  // namespace

const UnitOption* find_unit_option(std::string_view name) {
    for (const UnitOption& option : unit_options) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

std::string unit_usage_text() {
    std::string text = command_words;
    size_t line_start = 0;
    const size_t indent = sizeof command_words - 1 - 5;  // under "quillmor-unit run" + 1
    for (const UnitOption& option : unit_options) {
        if (!in_usage(option)) continue;
        const std::string item = "[" + option_words(option) + "]";
        if (text.size() - line_start + 1 + item.size() > line_width) {
            text += '\n';
            line_start = text.size();
            text += std::string(indent, ' ');
        }
        text += ' ' + item;
    }
    return text + "\n       quillmor-unit --help | --version\n";
}

std::string unit_help_text() {
    std::string text = unit_usage_text();
    text +=
        "Loads IMAGE into the simulated MC68705P3 unit, resets it and runs it without\n"
        "pacing, then prints PC=ppp A=aa X=xx SP=ss CC=cc CYCLES=n STEPS=n STOP=reason.\n"
        "IMAGE is S1-S9 or Intel HEX record text. Without --steps or --cycles a run\n"
        "ends at the latest after 10000000 instructions (STOP=LIMIT).\n";
    for (const UnitOption& option : unit_options) {
        std::string prefix = "  " + option_words(option);
        if (prefix.size() + 1 > help_column) {
            text += prefix + '\n';
            prefix.clear();
        }
        prefix.resize(help_column, ' ');
        const std::string_view help = option.help;
        for (size_t at = 0; at <= help.size();) {
            size_t end = help.find('\n', at);
            if (end == std::string_view::npos) end = help.size();
            text += prefix;
            text += help.substr(at, end - at);
            text += '\n';
            prefix.assign(help_column, ' ');
            at = end + 1;
        }
    }
    text +=
        "STOP is STEPS, CYCLES, UNTIL, HALT, LIMIT or ILLEGAL-OPCODE-xx. Exit status:\n"
        "0 ran and every expectation held, 1 an expectation failed (one line each),\n"
        "2 usage or file error.\n";
    return text;
}

}  // namespace unit_tool
