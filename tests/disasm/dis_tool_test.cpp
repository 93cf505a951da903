// quillmor-dis as a process, beside quillmor-asm: every example through each
// kind of record file and back to the same records, its analysis from a
// symbol file, its errors with their file and line, and its refusals.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Scratch {
    fs::path dir;
    Scratch() {
        char pattern[] = "/tmp/quillmor-dis-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~Scratch() { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const { return slurp(dir / name); }
};

struct ToolRun {
    int status;
    std::string output;
    std::string errors;
};

// A command line run in the scratch folder, its streams kept.
ToolRun run(const Scratch& scratch, const std::string& command) {
    const std::string line = "cd '" + scratch.dir.string() + "' && " + command +
                             " >run.out 2>run.err </dev/null";
    const int raw = std::system(line.c_str());
    ToolRun result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, scratch.read("run.out"),
               scratch.read("run.err")};
    return result;
}

const std::string dis = QUILLMOR_DIS;
const std::string assembler = QUILLMOR_ASM;

TEST(DisassemblerTool, EveryExampleComesBackThroughEachKindOfRecordFile) {
    Scratch scratch;
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(QUILLMOR_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".SRC") continue;
        const std::string source = entry.path().string();
        SCOPED_TRACE(source);
        ASSERT_EQ(run(scratch, assembler + " '" + source +
                                   "' --srec IN.S19 --ihex IN.HEX --object IN.OBJ --quiet")
                      .status,
                  0);
        for (const char* input : {"IN.S19", "IN.HEX", "IN.OBJ"}) {
            const ToolRun made = run(scratch, dis + " " + input + " -o OUT.SRC");
            ASSERT_EQ(made.status, 0) << input << ": " << made.errors;
            EXPECT_NE(made.errors.find("assembled back and compared"), std::string::npos);
            ASSERT_EQ(run(scratch, assembler + " OUT.SRC --srec OUT.S19 --quiet").status, 0);
            EXPECT_EQ(scratch.read("OUT.S19"), scratch.read("IN.S19")) << input;
        }
        ++examples;
    }
    EXPECT_GT(examples, 0);
}

TEST(DisassemblerTool, ASymbolFileNamesTheAddresses) {
    Scratch scratch;
    const std::string timer = std::string(QUILLMOR_EXAMPLES_DIR) + "/TIMER.SRC";
    ASSERT_EQ(run(scratch, assembler + " '" + timer + "' --srec T.S19 --symbols T.SYM --quiet")
                  .status,
              0);
    const ToolRun made = run(scratch, dis + " T.S19 --names T.SYM -o T.SRC");
    ASSERT_EQ(made.status, 0) << made.errors;
    const std::string source = scratch.read("T.SRC");
    for (const char* expected : {"START   LDA  #$FF", "IDLE    BRA  IDLE", "FDB  TIMINT",
                                 "STA  <DDRA", "INC  <TICKS", "TICKS   EQU  $10"}) {
        EXPECT_NE(source.find(expected), std::string::npos) << expected << "\n" << source;
    }
}

struct Refusal {
    const char* what;
    const char* files[2][2];  // name, bytes
    const char* arguments;
    int status;
    const char* error;  // a part of standard error
};

const Refusal refusals[] = {
    {"no -o", {{"IN.S19", "S9030000FC\n"}, {}}, "IN.S19", 2, "-o FILE is required"},
    {"no image", {{}, {}}, "-o OUT.SRC", 2, "no IMAGE"},
    {"an unknown option", {{}, {}}, "IN.S19 -o OUT.SRC --bogus", 2, "unknown option --bogus"},
    {"a record that does not read",
     {{"IN.S19", "S1050080A6FFD5\nS1050081FF5A21\n"}, {}},
     "IN.S19 -o OUT.SRC",
     1,
     "IN.S19:2: error: bad checksum"},
    {"an analysis line that does not read",
     {{"IN.S19", "S1050080A6FFD5\nS9030000FC\n"}, {"NAMES", "* mine\nSTART 0080\nlow 0081\n"}},
     "IN.S19 --names NAMES -o OUT.SRC",
     1,
     "NAMES:3: error: 'low' is neither a keyword"},
    {"an output over the input",
     {{"IN.S19", "S1050080A6FFD5\nS9030000FC\n"}, {}},
     "IN.S19 -o IN.S19",
     2,
     "would overwrite the input"},
    {"an entry outside the image",
     {{"IN.S19", "S1050080A6FFD5\nS9030000FC\n"}, {}},
     "IN.S19 --entry 0100 -o OUT.SRC",
     2,
     "--entry 100: the image has no byte there"},
    {"an address past the chip", {{"IN.BIN", "\x9D"}, {}}, "IN.BIN --origin 800 -o OUT.SRC", 2,
     "not an address 000-7FF"},
    {"--keep-zeros for records",
     {{"IN.S19", "S9030000FC\n"}, {}},
     "IN.S19 --keep-zeros -o OUT.SRC",
     2,
     "--keep-zeros is for a raw image"},
};

TEST(DisassemblerTool, RefusesWithItsReasonAndWritesNothing) {
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.what);
        Scratch scratch;
        for (const auto& file : c.files) {
            if (file[0] != nullptr) scratch.write(file[0], file[1]);
        }
        const std::string before = scratch.read("IN.S19");
        const ToolRun made = run(scratch, dis + " " + c.arguments);
        EXPECT_EQ(made.status, c.status);
        EXPECT_NE(made.errors.find(c.error), std::string::npos) << made.errors;
        EXPECT_FALSE(fs::exists(scratch.dir / "OUT.SRC"));
        EXPECT_EQ(scratch.read("IN.S19"), before);
    }
}

TEST(DisassemblerTool, AStreamPastTheAssemblersIsRefusedWithTheFigures) {
    Scratch scratch;
    scratch.write("ZERO.BIN", std::string(2048, '\0'));
    const ToolRun made = run(scratch, dis + " ZERO.BIN --origin 0 --keep-zeros -o OUT.SRC");
    EXPECT_EQ(made.status, 1);
    EXPECT_NE(made.errors.find("object stream of 4102 bytes"), std::string::npos) << made.errors;
    EXPECT_FALSE(fs::exists(scratch.dir / "OUT.SRC"));
    // Unprogrammed, the same zeros are no bytes at all: nothing but END.
    const ToolRun empty = run(scratch, dis + " ZERO.BIN --origin 0 -o - --quiet");
    EXPECT_EQ(empty.status, 0) << empty.errors;
    EXPECT_NE(empty.output.find("        END\r\n"), std::string::npos) << empty.output;
}

TEST(DisassemblerTool, WritesToStandardOutputAndNotesANameLoadCannotFind) {
    Scratch scratch;
    scratch.write("IN.S19", "S1050080A6FFD5\nS105008220FE5A\nS10507FE008075\nS9030000FC\n");
    const ToolRun to_output = run(scratch, dis + " IN.S19 -o -");
    EXPECT_EQ(to_output.status, 0) << to_output.errors;
    EXPECT_NE(to_output.output.find("L0080   LDA  #$FF          0080\r\n"), std::string::npos)
        << to_output.output;
    const ToolRun lower = run(scratch, dis + " IN.S19 -o prog.src");
    EXPECT_EQ(lower.status, 0);
    EXPECT_NE(lower.errors.find("prog.src is not one"), std::string::npos) << lower.errors;
    const ToolRun upper = run(scratch, dis + " IN.S19 -o PROG.SRC");
    EXPECT_EQ(upper.errors.find("is not one"), std::string::npos) << upper.errors;
    EXPECT_EQ(scratch.read("PROG.SRC"), to_output.output);
}

TEST(DisassemblerTool, AnswersHelpAndVersion) {
    Scratch scratch;
    const ToolRun help = run(scratch, dis + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("usage: quillmor-dis IMAGE -o FILE", 0), 0u) << help.output;
    const ToolRun version = run(scratch, dis + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("quillmor-dis XV", 0), 0u);
}

}  // namespace
