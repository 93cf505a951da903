// ASSEMBLE from the main menu in whole sessions: its screen lines, the beep
// on an error, and what SAVE ASM and INFO then find.
#include "session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/main_menu.h"
#include "assembler_fixture.h"
#include "core/products.h"
#include "core/text_store.h"
#include "oracle_support.h"
#include "platform/screen.h"

namespace {

const char program[] = " ORG $80\r\nSTART LDA #$12\r\n STA <$10\r\n BRA START\r\n END\r\n";

// Rows from the first row equal to `first`, `count` of them, trimmed.
std::vector<std::string> rows_from(const std::string& first, int count) {
    std::vector<std::string> rows;
    int row = 0;
    for (int r = 1; r <= screen_rows && row == 0; ++r) {
        if (screen_row_trimmed(r) == first) row = r;
    }
    for (int r = row; row > 0 && r < row + count && r <= screen_rows; ++r) {
        rows.push_back(screen_row_trimmed(r));
    }
    return rows;
}

// An INFO report row: the heading, the number at column 12 and the text
// from column 19; with lines, their number at column 40 and " LINE(S)" at 47.
std::string info_row(const char* heading, uint32_t bytes, const char* bytes_text) {
    std::string row = std::string(heading) + " " + std::to_string(bytes) + " ";
    return row + std::string(18 - row.size(), ' ') + bytes_text;
}

std::string info_row_with_lines(const char* heading, uint32_t bytes, const char* bytes_text,
                                uint32_t lines) {
    std::string row = info_row(heading, bytes, bytes_text);
    row += std::string(39 - row.size(), ' ') + " " + std::to_string(lines) + " ";
    return row + std::string(46 - row.size(), ' ') + " LINE(S)";
}

const char* const asm_bytes_text = " BYTE(S) (MAX 120000)";
const char* const obj_bytes_text = " BYTE(S)";

TEST(AssembleSession, AssembleShowsItsLinesOverThePromptRow) {
    SessionDir dir;
    dir.write_file("PROG.SRC", program);
    run_session(Keys{}.type("LPROG").enter().type("A"));
    std::vector<std::string> expected = {"ASSEMBLE PROG.SRC PASS 1", "ASSEMBLE PROG.SRC PASS 2",
                                         " TOTAL ERRORS 0", title_line};
    EXPECT_EQ(rows_from("ASSEMBLE PROG.SRC PASS 1", 4), expected) << screen_dump();
    // The menu's last row sits right above: the ">:" row was overwritten.
    int pass_one = last_row_equal("ASSEMBLE PROG.SRC PASS 1");
    EXPECT_EQ(screen_row_trimmed(pass_one - 1).rfind("[Q] QUIT", 0), 0u) << screen_dump();
    EXPECT_EQ(error_beep_count(), 0);
}

TEST(AssembleSession, SaveAsmWritesTheListingUnderListingPathAndInfoReportsTheSizes) {
    SessionDir dir;
    dir.write_file("PROG.SRC", program);
    std::filesystem::create_directory(dir.host_path("ASM"));
    run_session(Keys{}
                    .type("OPA")
                    .type("A:\\ASM")
                    .enter()
                    .escape()  // PATH: listing_path A:\ASM
                    .type("LPROG")
                    .enter()
                    .type("A")
                    .type("M")
                    .type("OI"));
    ASSERT_GT(listing_buffer.length, 0u) << screen_dump();
    const std::string listing = listing_text();
    EXPECT_EQ(dir.read_file("ASM/PROG.ASM"), listing);
    EXPECT_FALSE(dir.exists("PROG.ASM"));
    EXPECT_EQ(products.listing_line_count, 5u);
    EXPECT_EQ(products.object_data_byte_count, 6);
    EXPECT_GT(last_row_equal(
                  info_row_with_lines(" ASM FILE :", listing_buffer.length, asm_bytes_text, 5)),
              0)
        << screen_dump();
    EXPECT_GT(last_row_equal(info_row(" OBJ FILE :", 6, obj_bytes_text)), 0) << screen_dump();
}

// Pass 2 lists and generates two lines before it fails on the third.
const char bad_program[] = " NOP\r\n NOP\r\n LDA #256\r\n END\r\n";

TEST(AssembleSession, FailedAssemblyShowsTheDiagnosticWithABeep) {
    SessionDir dir;
    dir.write_file("BAD.SRC", bad_program);
    run_session(Keys{}.type("LBAD").enter().type("A"));
    std::vector<std::string> expected = {
        "ASSEMBLE BAD.SRC PASS 1", "ASSEMBLE BAD.SRC PASS 2", "  LDA #256",
        " ERROR: 8 BIT OPERAND OVERFLOW" + std::string(28, ' ') + "' ERC(20)", title_line};
    EXPECT_EQ(rows_from("ASSEMBLE BAD.SRC PASS 1", 5), expected) << screen_dump();
    EXPECT_EQ(error_beep_count(), 1);
    EXPECT_EQ(last_row_equal(" TOTAL ERRORS 0"), 0) << screen_dump();
    EXPECT_TRUE(products.error_mark.error_flag);
}

TEST(AssembleSession, FailedAssemblyLeavesInfoSizesAtZero) {
    SessionDir dir;
    dir.write_file("BAD.SRC", bad_program);
    run_session(Keys{}.type("LBAD").enter().type("A").type("OI"));
    EXPECT_GT(last_row_equal(info_row_with_lines(" ASM FILE :", 0, asm_bytes_text, 0)), 0)
        << screen_dump();
    EXPECT_GT(last_row_equal(info_row(" OBJ FILE :", 0, obj_bytes_text)), 0) << screen_dump();
}

// Every CR LF of a text made a bare LF; with `every_other`, only the first,
// third and so on.
std::string bare_line_ends(const std::string& text, bool every_other = false) {
    std::string out;
    bool bare = true;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
            if (!bare) out += '\r';
            if (every_other) bare = !bare;
            continue;
        }
        out += text[k];
    }
    return out;
}

// The lines of a tool's standard output.
std::vector<std::string> output_lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The line number (from 1) of error_line_position in `text`.
uint32_t error_line_in(const std::string& text) {
    const uint32_t index = linear_index(products.error_mark.error_line_position);
    uint32_t line = 1;
    for (uint32_t i = 0; i < index && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

// Comment lines up to `size` bytes in all, each ended by a bare LF, and END.
std::string lf_text_of_size(size_t size) {
    std::string text = " ORG $80\n NOP\n";
    const std::string end = " END\n";
    while (text.size() + end.size() < size) {
        const std::string line = "* LINE " + std::to_string(text.size()) + " OF COMMENT TEXT";
        text += line.substr(0, size - end.size() - text.size() - 1) + "\n";
    }
    return text + end;
}

// The program's ASSEMBLE and quillmor-asm on one file with bare LF line ends:
// the same lines on the screen and on standard output, the same listing byte
// for byte and the same object; the file and the store stay as they were.
TEST(AssembleSession, BareLfSourceAssemblesAsTheToolAssemblesIt) {
    const std::string tool_program = crlf(
        "* a small program\n ORG $80\nSTART LDA #0\n STA <$10\nLOOP BRSET 0,$10,LOOP\n"
        " FCC /HELLO, WORLD/\n ORG $200\n FDB START LOOP 0\n BSET 3,$10\n FCB 1 'A 3\n END\n");
    struct Case {
        const char* name;
        std::string source;
        bool ok;
    };
    const Case cases[] = {
        {"LF only", bare_line_ends(tool_program), true},
        {"both line ends", bare_line_ends(tool_program, true), true},
        {"LF only, error on line 3", " NOP\n NOP\n LDA #256\n END\n", false},
        {"bit form without its operands", " NOP\n BSET 3\n NOP\n END\n", false},
        {"LF only, no END", " NOP\n NOP\n", false},
        {"80000 bytes, LF only", lf_text_of_size(source_capacity), true},
    };
    ASSERT_EQ(cases[5].source.size(), source_capacity);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir tool_dir;
        tool_dir.write("PROG.SRC", c.source);
        const ToolRun tool =
            run_tool(tool_dir, shell_quote(quillmor_asm_path) +
                                   " PROG.SRC --listing PROG.ASM --object PROG.OBJ");
        ASSERT_EQ(tool.status, c.ok ? 0 : 1) << tool.errors;

        SessionDir dir;
        dir.write_file("PROG.SRC", c.source);
        run_session(Keys{}.type("LPROG").enter().type("A").type("M"));
        const std::vector<std::string> tool_lines = output_lines(tool.output);
        EXPECT_EQ(rows_from("ASSEMBLE PROG.SRC PASS 1", static_cast<int>(tool_lines.size())),
                  tool_lines)
            << screen_dump();
        EXPECT_EQ(products.error_mark.error_flag, !c.ok);
        if (c.ok) {
            EXPECT_EQ(dir.read_file("PROG.ASM"), tool_dir.read("PROG.ASM"));
            EXPECT_EQ(object_stream(), tool_dir.read("PROG.OBJ"));
        } else {
            // The editor opens at the line the tool names.
            const std::string prefix =
                "PROG.SRC:" + std::to_string(error_line_in(c.source)) + ": error: ";
            EXPECT_EQ(tool.errors.rfind(prefix, 0), 0u) << tool.errors;
        }
        EXPECT_EQ(source_text(), c.source);
        EXPECT_EQ(dir.read_file("PROG.SRC"), c.source);
    }
}

}  // namespace
