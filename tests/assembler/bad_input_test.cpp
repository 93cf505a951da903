// Bytes a source line may hold that are not in the syntax: every one ends in
// an error code or assembles, and the scans never leave the text's storage
// (run under AddressSanitizer).
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "assembler_fixture.h"
#include "core/text_store.h"

namespace {

struct BadInputCase {
    const char* name;
    std::string source;  // raw bytes
    int code;            // -1: assembles
    int pass;
};

const std::string full_of_blanks(source_capacity, ' ');
const std::string full_of_letters(source_capacity, 'X');

const BadInputCase bad_input_cases[] = {
    {"a store full of blanks", full_of_blanks, 1, 1},
    {"a store full of letters", full_of_letters, 4, 1},
    {"a lone LF", "\n", 1, 1},
    {"lone LF lines", " NOP\n NOP\n END\n", -1, 0},  // a lone LF ends a line as CR LF does
    {"lone LF after an operand", " NOP a\n NOP b\r\n END\r\n", -1, 0},
    {"lone CR inside a line", " NOP\r junk\r\n END\r\n", -1, 0},
    {"NUL at a line start", std::string("\0 NOP\r\n END\r\n", 13), 1, 1},
    {"NUL in an operand", std::string(" LDA #\0\r\n END\r\n", 15), 2, 2},
    {"TAB as the separator", " LDA\t#1\r\n END\r\n", 7, 1},
    {"TAB after the mnemonic", " NOP \t\r\n END\r\n", -1, 0},
    {"end-of-file byte", " NOP\r\n END\r\n\x1A", -1, 0},
    {"end-of-file byte before END", " NOP\r\n\x1A\r\n END\r\n", 1, 1},  // nothing visible
    {"bytes above 127", " FCC /\xE9\xFF/\r\n END\r\n", -1, 0},
    {"byte above 127 in a label", "A\xE9 NOP\r\n END\r\n", 3, 1},
    {"last line without CR LF", " NOP\r\n END", -1, 0},
    {"character constant taking the last byte", " ORG '", 14, 1},
    {"bit branch with nothing after it", " NOP\r\n BRSET", 1, 1},
    {"FCB list to the end of a line without CR", " FCB 1 2 3", 1, 1},
    {"FCC without a closing delimiter at the text end", " FCC /ABC", 1, 1},
    {"long FCC", " FCC /" + std::string(3000, 'A') + "/\r\n END\r\n", 5, 1},
    {"long FCB list", " FCB" + std::string(20000, ' ') + "\r\n END\r\n", -1, 0},
    {"FCB list of many items", " FCB" + std::string(20000, '1').replace(0, 0, " ") + "\r\n END\r\n",
     8, 2},
    {"very long comment line", "*" + std::string(70000, 'C') + "\r\n END\r\n", -1, 0},
    {"very long statement line", " NOP " + std::string(70000, 'C') + "\r\n END\r\n", -1, 0},
};

TEST(AssemblerBadInput, EndsInACodeOrAssembles) {
    for (const BadInputCase& c : bad_input_cases) {
        AssemblyRun run = assemble_text(c.source);
        EXPECT_EQ(run.error_code, c.code) << c.name;
        EXPECT_EQ(run.error_pass, c.pass) << c.name;
    }
}

TEST(AssemblerBadInput, ManyItemsOverflowTheLocationCounter) {
    std::string items;
    for (int i = 0; i < 3000; ++i) items += " 1";
    AssemblyRun run = assemble_text(" FCB" + items + "\r\n END\r\n");
    EXPECT_EQ(run.error_code, 5);
    EXPECT_EQ(run.error_pass, 1);
}

}  // namespace
