#include "tools/tool_options.h"

#include <algorithm>
#include <string_view>

#include "base/version.h"

namespace {

constexpr size_t usage_width = 79;

// An argument written "[=N]" is optional and joined to the name.
bool takes_joined_argument(const ToolOption& option) {
    return option.argument != nullptr && option.argument[0] == '[';
}

// "--listing FILE" or "--expand-tabs[=N]", as the usage and --help write an option.
std::string option_form(const ToolOption& option) {
    std::string form = option.name;
    if (option.argument == nullptr) return form;
    return form + (takes_joined_argument(option) ? "" : " ") + option.argument;
}

// Whether `word` is `option` given: its name, or for a joined argument also
// the name, "=" and the argument (which goes to `argument`).
bool word_gives(std::string_view word, const ToolOption& option, std::string& argument) {
    if (word == option.name) return true;
    const std::string_view name = option.name;
    if (!takes_joined_argument(option) || word.substr(0, name.size()) != name ||
        word.size() <= name.size() || word[name.size()] != '=') {
        return false;
    }
    argument = std::string(word.substr(name.size() + 1));
    return true;
}

// The bracketed options of the usage, in table order.
std::vector<std::string> usage_words(const ToolOptions& tool) {
    std::vector<std::string> words;
    for (size_t i = 0; i < tool.count; ++i) {
        const ToolOption& option = tool.table[i];
        if (option.alone) continue;
        words.push_back(option.required ? option_form(option) : "[" + option_form(option) + "]");
    }
    return words;
}

bool is_option_word(std::string_view word) {
    return word.size() > 1 && word[0] == '-';
}

}  // namespace

ParsedArguments parse_tool_arguments(const ToolOptions& tool, int argc, const char* const* argv) {
    ParsedArguments parsed;
    // An option that stands alone answers whatever else is given, even words that do not parse.
    for (int i = 1; i < argc; ++i) {
        for (size_t k = 0; k < tool.count; ++k) {
            if (tool.table[k].alone && std::string_view(argv[i]) == tool.table[k].name) {
                parsed.options.push_back({k, ""});
                return parsed;
            }
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (!is_option_word(word)) {
            parsed.operands.emplace_back(word);
            continue;
        }
        const ToolOption* end = tool.table + tool.count;
        std::string joined;
        const ToolOption* found = std::find_if(tool.table, end, [&](const ToolOption& option) {
            return word_gives(word, option, joined);
        });
        if (found == end) {
            parsed.error = "unknown option " + std::string(word);
            return parsed;
        }
        GivenOption given{static_cast<size_t>(found - tool.table), joined};
        if (found->argument != nullptr && !takes_joined_argument(*found)) {
            if (i + 1 == argc) {
                parsed.error = std::string(word) + " needs " + found->argument;
                return parsed;
            }
            given.argument = argv[++i];
        }
        parsed.options.push_back(given);
    }
    return parsed;
}

std::string tool_usage_line(const ToolOptions& tool) {
    std::string line = std::string("usage: ") + tool.program + " " + tool.operands;
    for (const std::string& word : usage_words(tool)) line += " " + word;
    return line;
}

std::string tool_usage_text(const ToolOptions& tool) {
    const std::string first = std::string("usage: ") + tool.program + " " + tool.operands;
    const std::string indent(first.size(), ' ');  // folded options stand under the first
    std::string text = first;
    size_t line_length = first.size();
    for (const std::string& word : usage_words(tool)) {
        if (line_length + 1 + word.size() > usage_width) {
            text += "\n" + indent;
            line_length = indent.size();
        }
        text += " " + word;
        line_length += 1 + word.size();
    }
    text += "\n";
    std::string alone;
    for (size_t i = 0; i < tool.count; ++i) {
        if (tool.table[i].alone) alone += (alone.empty() ? "" : " | ") + option_form(tool.table[i]);
    }
    if (!alone.empty()) text += "       " + std::string(tool.program) + " " + alone + "\n";
    return text;
}

std::string tool_options_text(const ToolOptions& tool) {
    size_t width = 0;
    for (size_t i = 0; i < tool.count; ++i)
        width = std::max(width, option_form(tool.table[i]).size());
    const std::string indent(2 + width + 3, ' ');
    std::string text;
    for (size_t i = 0; i < tool.count; ++i) {
        const std::string form = option_form(tool.table[i]);
        text += "  " + form + std::string(width + 3 - form.size(), ' ');
        for (const char* c = tool.table[i].help; *c != '\0'; ++c) {
            text += *c;
            if (*c == '\n') text += indent;
        }
        text += "\n";
    }
    return text;
}

std::string tool_help_text(const ToolOptions& tool, const char* introduction, const char* end) {
    return tool_usage_text(tool) + introduction + tool_options_text(tool) + end;
}

std::string tool_version_text(const ToolOptions& tool) {
    return std::string(tool.program) + " " + quillmor_version + "\n";
}
