// quillmor-asm as a process: exit codes, its standard output and error
// lines, the files it writes, and its record files read back by srec_cat.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "assembler/object_records.h"
#include "assembler_fixture.h"
#include "core/products.h"
#include "oracle_support.h"

namespace {

const std::string program = crlf(
    "* a small program\n"
    " ORG $80\n"
    "START LDA #0\n"
    " STA <$10\n"
    "LOOP BRSET 0,$10,LOOP\n"
    " FCC /HELLO, WORLD AND MORE TEXT/\n"
    " ORG $200\n"
    " FDB START LOOP 0\n"
    " ORG $80\n"
    " NOP\n"
    " END\n");

std::string asm_command(const std::string& arguments) {
    return shell_quote(quillmor_asm_path) + " " + arguments;
}

TEST(AssemblerTool, AssemblesAndWritesListingAndObject) {
    ScratchDir dir;
    dir.write("prog.src", program);
    ToolRun run = run_tool(dir, asm_command("prog.src --listing prog.asm --object prog.obj"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "ASSEMBLE prog.src PASS 1\nASSEMBLE prog.src PASS 2\n TOTAL ERRORS 0\n");
    EXPECT_EQ(run.errors, "");
    ASSERT_TRUE(assemble_text(program).ok);
    EXPECT_EQ(dir.read("prog.asm"), listing_text());
    EXPECT_EQ(dir.read("prog.obj"), object_stream());
}

TEST(AssemblerTool, QuietPrintsNothing) {
    ScratchDir dir;
    dir.write("prog.src", program);
    ToolRun run = run_tool(dir, asm_command("--quiet prog.src"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
}

TEST(AssemblerTool, AssemblyErrorGivesItsLineAndWritesNoFile) {
    ScratchDir dir;
    dir.write("bad.src", crlf(" NOP\n NOP\n LDA #256\n END\n"));
    dir.write("old.obj", "old");
    ToolRun run =
        run_tool(dir, asm_command("bad.src --listing new.asm --object old.obj --srec new.s19"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "bad.src:3: error: 8 BIT OPERAND OVERFLOW\n");
    EXPECT_EQ(run.output, "ASSEMBLE bad.src PASS 1\nASSEMBLE bad.src PASS 2\n  LDA #256\n ERROR: " +
                              std::string("8 BIT OPERAND OVERFLOW") + std::string(28, ' ') +
                              "' ERC(20)\n");
    EXPECT_EQ(dir.read("old.obj"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir.path("new.asm")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("new.s19")));
}

TEST(AssemblerTool, MissingEndNamesTheLineAfterTheLast) {
    ScratchDir dir;
    dir.write("noend.src", crlf(" NOP\n NOP\n"));
    ToolRun run = run_tool(dir, asm_command("--quiet noend.src"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "noend.src:3: error: NO END STATEMENT OR EMPTY LINE\n");
}

struct UsageCase {
    const char* arguments;
    const char* message_part;  // part of the one line on standard error
};

const UsageCase usage_cases[] = {
    {"", "usage: quillmor-asm SOURCE"},
    {"prog.src --listing", "--listing needs a file name"},
    {"prog.src --bogus", "unknown option --bogus"},
    {"prog.src other.src", "more than one SOURCE"},
    {"absent.src", "cannot read absent.src"},
    {"big.src", "big.src is over 80000 bytes"},
    {"prog.src --object missing-dir/prog.obj", "cannot write missing-dir/prog.obj"},
};

TEST(AssemblerTool, UsageAndFileErrorsExitWithTwo) {
    ScratchDir dir;
    dir.write("prog.src", program);
    dir.write("big.src", std::string(80001, ' '));
    for (const UsageCase& c : usage_cases) {
        ToolRun run = run_tool(dir, asm_command(c.arguments));
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.errors.find(c.message_part), std::string::npos)
            << c.arguments << ": " << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << c.arguments;
    }
}

TEST(AssemblerTool, SourceOfExactly80000BytesIsRead) {
    ScratchDir dir;
    std::string source = " END\r\n";
    source += std::string(80000 - source.size(), 'x');
    dir.write("full.src", source);
    EXPECT_EQ(run_tool(dir, asm_command("--quiet full.src")).status, 0);
}

// The image srec_cat reads from a record file; `format` is srec_cat's input
// format option ("" for S-records).
MemoryImage srec_cat_image(const ScratchDir& dir, const std::string& file,
                           const std::string& format, std::string& warnings) {
    ToolRun run = run_tool(
        dir, shell_quote(srec_cat_path) + " " + file + " " + format + " -o readback.hex -intel");
    EXPECT_EQ(run.status, 0) << run.errors;
    warnings = run.errors;
    MemoryImage image;
    EXPECT_TRUE(parse_intel_hex(dir.read("readback.hex"), image));
    return image;
}

MemoryImage assembled_image() {
    static ObjectImage object;
    image_from_stream(object_buffer, object_length, object);
    MemoryImage image;
    for (uint32_t a = 0; a < image_size; ++a) {
        if (object.loaded[a]) image[a] = object.bytes[a];
    }
    return image;
}

TEST(AssemblerTool, RecordFilesReadBackBySrecCat) {
    ASSERT_EQ(missing_oracle_tools(), "");
    ScratchDir dir;
    dir.write("prog.src", program);
    ASSERT_EQ(run_tool(dir, asm_command("--quiet prog.src --srec prog.s19 --ihex prog.hex")).status,
              0);
    ASSERT_TRUE(assemble_text(program).ok);
    MemoryImage expected = assembled_image();
    ASSERT_EQ(expected.at(0x80), 0x9D);  // the later ORG $80 overwrote LDA's opcode

    std::string warnings;
    EXPECT_EQ(srec_cat_image(dir, "prog.s19", "", warnings), expected);
    std::istringstream lines(warnings);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.find("no header record"), std::string::npos) << line;
    }
    EXPECT_EQ(srec_cat_image(dir, "prog.hex", "-intel", warnings), expected);
    EXPECT_EQ(warnings, "");
}

TEST(AssemblerTool, RecordsHoldAtMost16DataBytesAndNoHeader) {
    ScratchDir dir;
    dir.write("prog.src", program);
    ASSERT_EQ(run_tool(dir, asm_command("--quiet prog.src --srec prog.s19 --ihex prog.hex")).status,
              0);
    std::istringstream s_records(dir.read("prog.s19"));
    for (std::string line; std::getline(s_records, line);) {
        ASSERT_GE(line.size(), 4u);
        EXPECT_TRUE(line.compare(0, 2, "S1") == 0 || line.compare(0, 2, "S9") == 0) << line;
        EXPECT_LE(std::stoul(line.substr(2, 2), nullptr, 16), 16u + 3u) << line;
        EXPECT_EQ(line.back(), '\r');
    }
    std::istringstream intel(dir.read("prog.hex"));
    for (std::string line; std::getline(intel, line);) {
        EXPECT_LE(std::stoul(line.substr(1, 2), nullptr, 16), 16u) << line;
    }
}

}  // namespace
