// quillmor-asm as a process: exit codes, its standard output and error
// lines, the files it writes, and its record files read back by srec_cat.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "assembler/object_records.h"
#include "assembler_fixture.h"
#include "core/products.h"
#include "core/shared_state.h"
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
    {"prog.src --listing", "--listing needs FILE"},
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
    image_from_stream(products.object_buffer, products.object_length, object);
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

// --help and --version answer on standard output with status 0, wherever
// they stand among the arguments, and assemble nothing.
TEST(AssemblerTool, HelpAndVersionAnswerOnStandardOutput) {
    ScratchDir dir;
    dir.write("prog.src", program);
    const std::string version = "quillmor-asm " + std::string(product_version) + "\n";
    struct Case {
        const char* arguments;
        bool help;
    };
    const Case cases[] = {
        {"--help", true},
        {"prog.src --listing prog.asm --help", true},
        {"--version", false},
        {"prog.src --version --quiet", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = run_tool(dir, asm_command(c.arguments));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        if (c.help) {
            EXPECT_EQ(run.output.rfind("usage: quillmor-asm SOURCE", 0), 0u) << run.output;
            for (const char* flag : {"--listing FILE", "--object FILE", "--srec FILE",
                                     "--ihex FILE", "--symbols FILE", "--quiet", "--version"}) {
                EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
            }
        } else {
            EXPECT_EQ(run.output, version);
        }
        EXPECT_FALSE(std::filesystem::exists(dir.path("prog.asm")));
    }
}

// Every CR LF of a text made a bare LF.
std::string lf_only(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Every second CR LF of a text made a bare LF, from the first.
std::string every_other_line_end_bare(const std::string& text) {
    std::string out;
    bool bare = true;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
            if (!bare) out += '\r';
            bare = !bare;
            continue;
        }
        out += text[k];
    }
    return out;
}

struct LineEndCase {
    const char* name;
    std::string crlf_source;  // the source as the program saves it
    int status;
};

const LineEndCase line_end_cases[] = {
    {"program", program, 0},
    {"comments and FCC", crlf("* head\n ORG $100\nMSG FCC 'A B C'\n FCB 13 10\n* tail\n END\n"), 0},
    {"equates", crlf("TOP EQU $7FF\nLOW EQU TOP-$7F0\n ORG $700\n LDX #LOW\n JMP TOP\n END\n"), 0},
    {"last line without its end", " NOP\r\n END", 0},
    {"error on line 3", crlf(" NOP\n NOP\n LDA #256\n END\n"), 1},
    {"missing END", crlf(" NOP\n NOP\n"), 1},
};

// The same source saved with LF line ends assembles to the same listing (CR
// LF), object, records and messages as saved with CR LF; so does a source
// with both kinds of line end.
TEST(AssemblerTool, LfSourcesAssembleAsTheirCrLfForm) {
    const std::string outputs = " --listing p.asm --object p.obj --srec p.s19 --ihex p.hex";
    for (const LineEndCase& c : line_end_cases) {
        SCOPED_TRACE(c.name);
        ScratchDir crlf_dir;
        crlf_dir.write("p.src", c.crlf_source);
        const ToolRun expected = run_tool(crlf_dir, asm_command("p.src" + outputs));
        ASSERT_EQ(expected.status, c.status) << expected.errors;

        const std::string mixed = every_other_line_end_bare(c.crlf_source);
        for (const std::string& source : {lf_only(c.crlf_source), mixed}) {
            ScratchDir dir;
            dir.write("p.src", source);
            const ToolRun run = run_tool(dir, asm_command("p.src" + outputs));
            EXPECT_EQ(run.status, expected.status);
            EXPECT_EQ(run.output, expected.output);
            EXPECT_EQ(run.errors, expected.errors);
            for (const char* file : {"p.asm", "p.obj", "p.s19", "p.hex"}) {
                EXPECT_EQ(std::filesystem::exists(dir.path(file)), c.status == 0) << file;
                if (c.status == 0) {
                    EXPECT_EQ(dir.read(file), crlf_dir.read(file)) << file;
                }
            }
        }
    }
}

// The store's limit applies to the file's bytes, as LOAD's does: a bare LF
// is one byte.
TEST(AssemblerTool, TheCapacityCountsTheFilesBytes) {
    struct Case {
        std::string source;
        int status;
    };
    const std::string head = " END\n";
    const Case cases[] = {
        {head + std::string(80000 - head.size(), 'x'), 0},
        {head + std::string(80000 - head.size(), '\n'), 0},
        {head + std::string(80001 - head.size(), '\n'), 2},
        {" END\r\n" + std::string(80001 - 6, 'x'), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.size());
        ScratchDir dir;
        dir.write("p.src", c.source);
        const ToolRun run = run_tool(dir, asm_command("--quiet p.src"));
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.errors, c.status == 0 ? "" : "quillmor-asm: p.src is over 80000 bytes\n");
    }
}

// The symbol table sorted by name (byte order: "." and digits before
// letters), each value in 4 hex digits, whatever the order of definition.
TEST(AssemblerTool, SymbolsFileListsTheTableSortedByName) {
    struct Case {
        std::string source;
        const char* symbols;
    };
    const Case cases[] = {
        {program, "LOOP 0084\nSTART 0080\n"},
        {crlf(" ORG $7F0\nZ9 NOP\nA1 NOP\nA.B NOP\n.X EQU -1\nBIG EQU $ABCD\nA EQU Z9+2\n"
              "WORD7CH NOP\n END\n"),
         ".X FFFF\nA 07F2\nA.B 07F2\nA1 07F1\nBIG ABCD\nWORD7CH 07F3\nZ9 07F0\n"},
        {crlf(" NOP\n END\n"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbols);
        ScratchDir dir;
        dir.write("p.src", c.source);
        const ToolRun run = run_tool(dir, asm_command("--quiet p.src --symbols p.sym"));
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(dir.read("p.sym"), c.symbols);
    }
}

TEST(AssemblerTool, NoSymbolsFileAfterAnAssemblyError) {
    ScratchDir dir;
    dir.write("bad.src", crlf("L1 NOP\n LDA #256\n END\n"));
    dir.write("old.sym", "old");
    ToolRun run = run_tool(dir, asm_command("--quiet bad.src --symbols old.sym"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(dir.read("old.sym"), "old");
}

}  // namespace

namespace {

// A source written with tabs (as nano and vim write them): without
// --expand-tabs the tab is an ordinary character and the error says so;
// with it the source assembles as `expand` would have made it.
TEST(AssemblerTool, ExpandTabsAssemblesWhatExpandMakes) {
    const std::string tabbed =
        "* TABS\n\tORG\t$80\nSTART\tLDA\t#1\t* ONE\nLOOP\tBRA\tLOOP\n\tORG\t$7FE\n\tFDB\tSTART\n\tEND\n";
    struct Case {
        const char* option;
        const char* expand_command;
    };
    const Case cases[] = {
        {"--expand-tabs", "(expand tab.src > expanded.src)"},
        {"--expand-tabs=8", "(expand -t 8 tab.src > expanded.src)"},
        {"--expand-tabs=4", "(expand -t 4 tab.src > expanded.src)"},
        {"--expand-tabs=3", "(expand -t 3 tab.src > expanded.src)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ScratchDir dir;
        dir.write("tab.src", tabbed);
        ASSERT_EQ(run_tool(dir, c.expand_command).status, 0);
        const std::string outputs = " --listing p.asm --object p.obj";
        const ToolRun expected = run_tool(dir, asm_command("expanded.src" + outputs));
        ASSERT_EQ(expected.status, 0) << expected.errors;
        const std::string listing = dir.read("p.asm");
        const std::string object = dir.read("p.obj");
        const ToolRun run = run_tool(dir, asm_command(std::string("tab.src ") + c.option + outputs));
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(dir.read("p.asm"), listing);
        EXPECT_EQ(dir.read("p.obj"), object);
        EXPECT_EQ(dir.read("tab.src"), tabbed);
    }
}

TEST(AssemblerTool, AnErrorOnALineWithATabNamesTheOption) {
    ScratchDir dir;
    dir.write("tab.src", "\tORG\t$80\n\tEND\n");
    const ToolRun run = run_tool(dir, asm_command("--quiet tab.src"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "tab.src:1: error: NO END STATEMENT OR EMPTY LINE\n"
              "tab.src:1: note: the line holds a tab, which the assembler reads as an ordinary "
              "character, not a blank; --expand-tabs turns tabs into blanks\n");
    // An error on a line without a tab has no note, tabs elsewhere or not.
    dir.write("plain.src", " ORG $80\n FOO\n\tNOP\n END\n");
    EXPECT_EQ(run_tool(dir, asm_command("--quiet plain.src")).errors,
              "plain.src:2: error: UNKNOWN MNEMONIC\n");
    EXPECT_EQ(run_tool(dir, asm_command("--quiet --expand-tabs plain.src")).errors,
              "plain.src:2: error: UNKNOWN MNEMONIC\n");
}

TEST(AssemblerTool, ATabStopThatDoesNotReadIsAUsageError) {
    ScratchDir dir;
    dir.write("tab.src", "\tEND\n");
    for (const char* option : {"--expand-tabs=0", "--expand-tabs=x", "--expand-tabs=81",
                               "--expand-tabs=-2", "--expand-tabs=008"}) {
        const ToolRun run = run_tool(dir, asm_command(std::string("tab.src ") + option));
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_NE(run.errors.find("N is a number of columns from 1 to 80"), std::string::npos)
            << option << ": " << run.errors;
    }
}

}  // namespace
