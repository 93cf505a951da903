// A source whose lines end in a bare LF (as editors on Linux save them)
// assembles exactly as the same source with CR LF line ends: the same
// printed lines, listing, object stream, error code and error line, also
// where a scan steps over a line end unchecked. Generated sources mix the
// statements below; the CR LF form is the reference.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "assembler_fixture.h"
#include "core/products.h"
#include "core/text_store.h"

namespace {

// Statements and fragments, among them those whose scans reach or pass the
// line end: a bit form without its separators, a character constant as the
// last byte, lists and strings that run to the line end.
// clang-format off
const char* const statements[] = {
    " ORG $80",       " ORG $100 SET", " ORG '",             " ORG 5X",
    "START LDA #$12", " STA <$10",     " BRA START",         " BSET 3,$10",
    " BSET 3",        " BCLR 7,",      " BRSET 1,$10,START", " BRCLR 2",
    " BRSET 0,$10",   " FCB 1 2 3",    " FCB '",             " FCB 'A '",
    " FCB 1 ",        " FCB 1 2  tail"," FDB START 0",       " FDB",
    " FCC /HELLO/",   " FCC /UNENDED", " FCC",               " FCC '",
    "VAL EQU $10",    " EQU 5",        "V2 EQU",             "V3 EQU '",
    " LDX ,X",        " LDA ,",        " LDA 5,X",           " LDA <5,X",
    " JMP START",     " JSR ,X",       " NOP",               " NOP junk",
    " LDA #'",        " LDA #",        " LDA",               "* comment",
    "*",              "",              "   ",                " RMB 2",
    " PGE",           "LBL",           "LBL2 ",              "TOOLONGNAME NOP",
    " ADD VAL",       " TAX",          " LDA <'",            " BRA",
};
// clang-format on
constexpr size_t statement_count = sizeof statements / sizeof statements[0];

struct Outcome {
    AssemblyRun run;
    std::string listing;
    std::string object;
    uint32_t error_line;  // the LF count before products.error_mark.error_line_position; 0 when ok
};

uint32_t lf_count_before(const std::string& text, TextPos pos) {
    uint32_t index = linear_index(pos);
    uint32_t count = 0;
    for (uint32_t i = 0; i < index && i < text.size(); ++i) count += text[i] == '\n';
    return count;
}

Outcome assemble(const std::string& text) {
    Outcome outcome{assemble_text(text), listing_text(), object_stream(), 0};
    if (!outcome.run.ok)
        outcome.error_line = lf_count_before(text, products.error_mark.error_line_position);
    return outcome;
}

void expect_same(const Outcome& expected, const Outcome& got, const std::string& text) {
    EXPECT_EQ(got.run.ok, expected.run.ok) << text;
    EXPECT_EQ(got.run.error_code, expected.run.error_code) << text;
    EXPECT_EQ(got.run.error_pass, expected.run.error_pass) << text;
    EXPECT_EQ(got.run.lines, expected.run.lines) << text;
    EXPECT_EQ(got.listing, expected.listing) << text;
    EXPECT_EQ(got.object, expected.object) << text;
    EXPECT_EQ(got.error_line, expected.error_line) << text;
}

// The lines joined with CR LF, or with a bare LF where `bare` says so (bit k
// for line k); the last line ends only when `end_last` is set.
std::string joined(const std::vector<std::string>& lines, uint64_t bare, bool end_last) {
    std::string text;
    for (size_t k = 0; k < lines.size(); ++k) {
        text += lines[k];
        if (k + 1 == lines.size() && !end_last) break;
        if ((bare >> k & 1) == 0) text += '\r';
        text += '\n';
    }
    return text;
}

TEST(BareLineFeeds, ReadAsCrLfInEveryStatement) {
    for (size_t i = 0; i < statement_count; ++i) {
        const std::vector<std::string> lines = {" NOP", statements[i], " NOP", " END"};
        const Outcome expected = assemble(joined(lines, 0, true));
        const std::string lf_only = joined(lines, ~uint64_t{0}, true);
        expect_same(expected, assemble(lf_only), lf_only);
    }
}

TEST(BareLineFeeds, GeneratedSourcesWithMixedLineEnds) {
    std::mt19937 random(20261222);
    int assembled = 0;
    for (int round = 0; round < 600; ++round) {
        std::vector<std::string> lines;
        const int count = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < count; ++k) lines.push_back(statements[random() % statement_count]);
        if (random() % 4 != 0) lines.push_back(" END");
        if (random() % 3 == 0) lines.push_back(" NOP after the end");
        const bool end_last = random() % 5 != 0;
        const Outcome expected = assemble(joined(lines, 0, end_last));
        assembled += expected.run.ok;
        for (uint64_t bare : {~uint64_t{0}, uint64_t{random()}}) {
            const std::string text = joined(lines, bare, end_last);
            expect_same(expected, assemble(text), text);
        }
    }
    EXPECT_GT(assembled, 20);  // the cases reach the listing, not only errors
}

// A bare LF as the first byte of the text and as the first byte of the
// second storage block (its byte before it at the end of the first), and
// one after a lone CR and a blank.
TEST(BareLineFeeds, AtTheTextStartTheBlockSplitAndAfterALoneCr) {
    struct Case {
        std::string crlf_form;
        std::string other_form;
    };
    const std::string long_comment = "*" + std::string(block1_size - 1, 'C');
    const Case cases[] = {
        {"\r\n NOP\r\n END\r\n", "\n NOP\n END\n"},
        {long_comment + "\r\n END\r\n", long_comment + "\n END\n"},
        {" NOP\r \r\n END\r\n", " NOP\r \n END\n"},
    };
    for (const Case& c : cases) {
        expect_same(assemble(c.crlf_form), assemble(c.other_form), c.other_form);
    }
}

}  // namespace
