// The shared option table of the command-line tools: how words parse, and
// the usage and --help texts the table makes.
#include "tools/tool_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/expand_tabs.h"

namespace {

// A table with the kinds of option a tool has: with an argument, without, alone.
constexpr ToolOption table[] = {
    {"--listing", "FILE", "the listing", false},
    {"--dump", "START:END", "memory from START to END,\nsixteen bytes a line", false},
    {"--quiet", nullptr, "nothing on standard output", false},
    {"--help", nullptr, "this text", true},
    {"--version", nullptr, "the name and version", true},
};
constexpr ToolOptions tool{"demo-tool", "run IMAGE", table, std::size(table)};

ParsedArguments parse(std::vector<const char*> words) {
    words.insert(words.begin(), "demo-tool");
    return parse_tool_arguments(tool, static_cast<int>(words.size()), words.data());
}

// The options as "index=argument" words, for comparing whole results.
std::string options_of(const ParsedArguments& parsed) {
    std::string text;
    for (const GivenOption& option : parsed.options) {
        text += (text.empty() ? "" : " ") + std::to_string(option.index) + "=" + option.argument;
    }
    return text;
}

std::string operands_of(const ParsedArguments& parsed) {
    std::string text;
    for (const std::string& operand : parsed.operands) text += (text.empty() ? "" : " ") + operand;
    return text;
}

struct ParseCase {
    std::vector<const char*> words;
    const char* error;
    const char* options;
    const char* operands;
};

const ParseCase parse_cases[] = {
    // Operands and options mix in any order; an argument is the next word, whatever it is.
    {{"run", "--listing", "P.ASM", "P.S19", "--quiet"}, "", "0=P.ASM 2=", "run P.S19"},
    {{"--listing", "--quiet", "P.S19"}, "", "0=--quiet", "P.S19"},
    {{"-", "--dump", "80:8F"}, "", "1=80:8F", "-"},
    // The option that does not parse is named.
    {{"run", "--bogus", "P.S19"}, "unknown option --bogus", "", "run"},
    {{"-x"}, "unknown option -x", "", ""},
    {{"--listin", "P.ASM"}, "unknown option --listin", "", ""},
    {{"P.S19", "--dump"}, "--dump needs START:END", "", "P.S19"},
    // --help and --version answer whatever else is given.
    {{"--bogus", "--version", "--help"}, "", "4=", ""},
    {{"run", "--listing", "--help"}, "", "3=", ""},
};

TEST(ToolOptions, WordsParseAsTheTableSays) {
    for (const ParseCase& c : parse_cases) {
        const ParsedArguments parsed = parse(c.words);
        std::string words;
        for (const char* word : c.words) words += std::string(word) + " ";
        EXPECT_EQ(parsed.error, c.error) << words;
        if (parsed.error.empty()) {
            EXPECT_EQ(options_of(parsed), c.options) << words;
            EXPECT_EQ(operands_of(parsed), c.operands) << words;
        }
    }
}

// An optional argument is joined to its option's name: "--expand-tabs" or
// "--expand-tabs=4"; the next word stays an operand.
TEST(ToolOptions, AJoinedArgumentIsOptional) {
    static constexpr ToolOption joined_table[] = {
        {"--expand-tabs", "[=N]", "tabs to blanks", false},
        {"--quiet", nullptr, "nothing on standard output", false},
    };
    static constexpr ToolOptions joined_tool{"demo-tool", "SOURCE", joined_table, std::size(joined_table)};
    const ParseCase cases[] = {
        {{"S.SRC", "--expand-tabs"}, "", "0=", "S.SRC"},
        {{"--expand-tabs=4", "S.SRC"}, "", "0=4", "S.SRC"},
        {{"--expand-tabs", "4"}, "", "0=", "4"},
        {{"--expand-tabs="}, "", "0=", ""},
        {{"--expand-tabsx"}, "unknown option --expand-tabsx", "", ""},
        {{"--quiet=1"}, "unknown option --quiet=1", "", ""},
    };
    for (const ParseCase& c : cases) {
        std::vector<const char*> words = c.words;
        words.insert(words.begin(), "demo-tool");
        const ParsedArguments parsed =
            parse_tool_arguments(joined_tool, static_cast<int>(words.size()), words.data());
        EXPECT_EQ(parsed.error, c.error) << c.words.front();
        if (parsed.error.empty()) {
            EXPECT_EQ(options_of(parsed), c.options) << c.words.front();
            EXPECT_EQ(operands_of(parsed), c.operands) << c.words.front();
        }
    }
    EXPECT_EQ(tool_usage_line(joined_tool), "usage: demo-tool SOURCE [--expand-tabs[=N]] [--quiet]");
    EXPECT_EQ(tool_options_text(joined_tool).substr(0, 20), "  --expand-tabs[=N] ");
}

TEST(ToolOptions, TheUsageLineHoldsEveryOptionButTheAnsweringOnes) {
    EXPECT_EQ(tool_usage_line(tool),
              "usage: demo-tool run IMAGE [--listing FILE] [--dump START:END] [--quiet]");
}

TEST(ToolOptions, ARequiredOptionStandsWithoutBrackets) {
    static constexpr ToolOption with_output[] = {
        {"-o", "FILE", "the output", false, true},
        {"--quiet", nullptr, "nothing on standard output", false},
    };
    constexpr ToolOptions required{"demo-tool", "IMAGE", with_output, std::size(with_output)};
    EXPECT_EQ(tool_usage_line(required), "usage: demo-tool IMAGE -o FILE [--quiet]");
    const char* words[] = {"demo-tool", "IMAGE", "-o", "-"};
    const ParsedArguments parsed = parse_tool_arguments(required, 4, words);
    EXPECT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.options.size(), 1u);
    EXPECT_EQ(parsed.options[0].argument, "-");
}

// Folded within 79 columns, the usage reads as the one-line usage; the
// options that stand alone get their own line.
TEST(ToolOptions, TheHelpUsageFoldsWithinTheLine) {
    std::vector<ToolOption> many;
    const char* names[] = {"--alpha",   "--bravo", "--charlie", "--delta", "--echo",
                           "--foxtrot", "--golf",  "--hotel",   "--india"};
    for (const char* name : names) many.push_back({name, "FILE", "a file", false});
    many.push_back({"--help", nullptr, "this text", true});
    const ToolOptions wide{"demo-tool", "run IMAGE", many.data(), many.size()};

    std::istringstream lines(tool_usage_text(wide));
    std::string line;
    std::string joined;
    std::vector<std::string> rows;
    while (std::getline(lines, line)) rows.push_back(line);
    ASSERT_GE(rows.size(), 3u);
    for (const std::string& row : rows) EXPECT_LE(row.size(), 79u) << row;
    const size_t first_option = std::string("usage: demo-tool run IMAGE ").size();
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        if (k > 0) {
            EXPECT_EQ(rows[k].find_first_not_of(' '), first_option) << rows[k];
            rows[k].erase(0, first_option - 1);
        }
        joined += rows[k];
    }
    EXPECT_EQ(joined, tool_usage_line(wide));
    EXPECT_EQ(rows.back(), "       demo-tool --help");
}

TEST(ToolOptions, TheHelpLinesAlignTheTextsAndContinueUnderThem) {
    EXPECT_EQ(tool_options_text(tool),
              "  --listing FILE     the listing\n"
              "  --dump START:END   memory from START to END,\n"
              "                     sixteen bytes a line\n"
              "  --quiet            nothing on standard output\n"
              "  --help             this text\n"
              "  --version          the name and version\n");
    EXPECT_EQ(tool_usage_text(tool),
              "usage: demo-tool run IMAGE [--listing FILE] [--dump START:END] [--quiet]\n"
              "       demo-tool --help | --version\n");
}

}  // namespace

namespace {

// Tabs become the blanks up to the next stop, counted from each line's start.
TEST(ExpandTabs, EachTabReachesTheNextStop) {
    struct Case {
        const char* text;
        int stop;
        const char* expanded;
    };
    const Case cases[] = {
        {"\tORG\t$80\r\n", 8, "        ORG     $80\r\n"},
        {"START\tLDA\t#1\n\tEND\n", 8, "START   LDA     #1\n        END\n"},
        {"ABCDEFGH\tX", 8, "ABCDEFGH        X"},
        {"\t\tX", 4, "        X"},
        {"AB\tC\rD\tE", 4, "AB  C\rD   E"},
        {"A\tB", 1, "A B"},
        {"NO TABS\r\n", 8, "NO TABS\r\n"},
        {"", 8, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(expand_tabs(c.text, c.stop), c.expanded) << c.text;
    }
}

}  // namespace
