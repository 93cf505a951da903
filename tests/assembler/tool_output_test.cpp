// quillmor-asm's output files on every kind of target: a regular file is
// replaced through a unique temporary file (a link planted at a temporary
// name is never followed), a symbolic link keeps being a link to the new
// file, and a character device, a FIFO or a standard stream is written
// directly, never replaced by a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "assembler_fixture.h"
#include "oracle_support.h"

namespace {

const std::string source = crlf(" ORG $80\nSTART LDA #1\n BRA START\n END\n");

std::string listing() {
    EXPECT_TRUE(assemble_text(source).ok);
    return listing_text();
}

std::string asm_command(const std::string& arguments) {
    return shell_quote(quillmor_asm_path) + " --quiet p.src " + arguments;
}

std::set<std::string> entries(const ScratchDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(""))) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

struct stat lstat_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

// A character device of the scratch directory's own: a node like /dev/null
// where the user may make one (root), else /dev/null itself.
std::string character_device(const ScratchDir& dir) {
    const std::string node = dir.path("null");
    if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return "null";
    return "/dev/null";
}

struct TargetCase {
    const char* what;
    // Makes the target in the directory; returns the --listing argument.
    std::function<std::string(const ScratchDir&)> make;
    // Extra shell text around the run (a reader for a FIFO).
    std::function<std::string(const std::string&)> command;
    // Checks the directory and the run afterwards.
    std::function<void(const ScratchDir&, const ToolRun&, const std::string&)> check;
};

std::string plain(const std::string& arguments) {
    return asm_command(arguments);
}

TEST(AssemblerToolOutput, EachKindOfTargetGetsTheBytesAndKeepsItsKind) {
    const std::string expected = listing();
    const TargetCase cases[] = {
        {"a regular file is replaced, its mode kept",
         [](const ScratchDir& dir) {
             dir.write("out.asm", "old text");
             chmod(dir.path("out.asm").c_str(), 0640);
             return std::string("out.asm");
         },
         [](const std::string& target) { return plain("--listing " + target); },
         [&](const ScratchDir& dir, const ToolRun&, const std::string&) {
             EXPECT_EQ(dir.read("out.asm"), expected);
             EXPECT_EQ(lstat_of(dir.path("out.asm")).st_mode & 07777, 0640u);
         }},
        {"a new name is created", [](const ScratchDir&) { return std::string("new.asm"); },
         [](const std::string& target) { return plain("--listing " + target); },
         [&](const ScratchDir& dir, const ToolRun&, const std::string&) {
             EXPECT_EQ(dir.read("new.asm"), expected);
         }},
        {"a symbolic link stays a link to the new text",
         [](const ScratchDir& dir) {
             std::filesystem::create_directory(dir.path("real"));
             dir.write("real/file.asm", "old text");
             std::filesystem::create_symlink("real/file.asm", dir.path("link.asm"));
             return std::string("link.asm");
         },
         [](const std::string& target) { return plain("--listing " + target); },
         [&](const ScratchDir& dir, const ToolRun&, const std::string&) {
             EXPECT_TRUE(S_ISLNK(lstat_of(dir.path("link.asm")).st_mode));
             EXPECT_EQ(dir.read("real/file.asm"), expected);
             EXPECT_EQ(entries(dir), (std::set<std::string>{"p.src", "link.asm", "real", "tool.out",
                                                            "tool.err"}));
         }},
        {"a link planted at the old fixed temporary name is not followed",
         [](const ScratchDir& dir) {
             dir.write("victim", "keep me");
             std::filesystem::create_symlink("victim", dir.path("out.asm.quillmor-asm-tmp"));
             return std::string("out.asm");
         },
         [](const std::string& target) { return plain("--listing " + target); },
         [&](const ScratchDir& dir, const ToolRun&, const std::string&) {
             EXPECT_EQ(dir.read("victim"), "keep me");
             EXPECT_TRUE(S_ISLNK(lstat_of(dir.path("out.asm.quillmor-asm-tmp")).st_mode));
             EXPECT_EQ(dir.read("out.asm"), expected);
             EXPECT_TRUE(S_ISREG(lstat_of(dir.path("out.asm")).st_mode));
         }},
        {"a character device is written into, never replaced",
         [](const ScratchDir& dir) { return character_device(dir); },
         [](const std::string& target) { return plain("--listing " + target); },
         [&](const ScratchDir& dir, const ToolRun&, const std::string& target) {
             const std::string path = target[0] == '/' ? target : dir.path(target);
             EXPECT_TRUE(S_ISCHR(lstat_of(path).st_mode));
         }},
        {"a FIFO is written into, its reader gets the bytes",
         [](const ScratchDir& dir) {
             EXPECT_EQ(mkfifo(dir.path("pipe").c_str(), 0600), 0);
             return std::string("pipe");
         },
         [](const std::string& target) {
             // The reader gives up after a while, so a FIFO replaced by a
             // file cannot hang the test.
             return "{ timeout 20 cat " + target + " > got & } && " + plain("--listing " + target) +
                    " && wait";
         },
         [&](const ScratchDir& dir, const ToolRun&, const std::string&) {
             EXPECT_TRUE(S_ISFIFO(lstat_of(dir.path("pipe")).st_mode));
             EXPECT_EQ(dir.read("got"), expected);
         }},
        {"standard output by its name in /dev/fd",
         [](const ScratchDir&) { return std::string("/dev/fd/1"); },
         [](const std::string& target) { return plain("--listing " + target); },
         [&](const ScratchDir&, const ToolRun& run, const std::string&) {
             EXPECT_EQ(run.output, expected);
         }},
        {"a dangling link gets the file it names created, and stays a link",
         [](const ScratchDir& dir) {
             std::filesystem::create_directory(dir.path("real"));
             std::filesystem::create_symlink("real/new.asm", dir.path("dangling.asm"));
             return std::string("dangling.asm");
         },
         [](const std::string& target) { return plain("--listing " + target); },
         [&](const ScratchDir& dir, const ToolRun&, const std::string&) {
             EXPECT_TRUE(S_ISLNK(lstat_of(dir.path("dangling.asm")).st_mode));
             EXPECT_EQ(dir.read("real/new.asm"), expected);
         }},
        {"standard output as //dev/stdout, redirected to a file, written after what it holds",
         [](const ScratchDir&) { return std::string("//dev/stdout"); },
         [](const std::string& target) {
             return "{ echo first; " + plain("--listing " + target) + "; }";
         },
         [&](const ScratchDir&, const ToolRun& run, const std::string&) {
             EXPECT_EQ(run.output, "first\n" + expected);
         }},
        {"standard output as /dev/stdout",
         [](const ScratchDir&) { return std::string("/dev/stdout"); },
         [](const std::string& target) { return plain("--listing " + target); },
         [&](const ScratchDir&, const ToolRun& run, const std::string&) {
             EXPECT_EQ(run.output, expected);
             EXPECT_TRUE(S_ISLNK(lstat_of("/dev/stdout").st_mode));
         }},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("p.src", source);
        const std::string target = c.make(dir);
        std::set<std::string> before = entries(dir);
        const ToolRun run = run_tool(dir, c.command(target));
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        c.check(dir, run, target);
        // No temporary file is left behind: only the target may be new.
        std::set<std::string> after = entries(dir);
        for (const char* made : {"tool.out", "tool.err", "got", "new.asm", "out.asm"}) {
            before.insert(made);
        }
        for (const std::string& name : after) EXPECT_EQ(before.count(name), 1u) << name;
    }
}

TEST(AssemblerToolOutput, ADirectoryOrAReadOnlyFileIsRefusedAndKept) {
    ScratchDir dir;
    dir.write("p.src", source);
    std::filesystem::create_directory(dir.path("dir.asm"));
    dir.write("ro.asm", "read-only");
    chmod(dir.path("ro.asm").c_str(), 0444);
    for (const char* target : {"dir.asm", "ro.asm"}) {
        SCOPED_TRACE(target);
        const ToolRun run = run_tool(dir, asm_command(std::string("--listing ") + target));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors.rfind(std::string("quillmor-asm: cannot write ") + target + ": ", 0),
                  0u)
            << run.errors;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path("dir.asm")));
    EXPECT_EQ(dir.read("ro.asm"), "read-only");
    EXPECT_EQ(entries(dir),
              (std::set<std::string>{"p.src", "dir.asm", "ro.asm", "tool.out", "tool.err"}));
}

// An output that is the source (its name, another name of it, a link to
// it) would replace it: refused with status 2 before anything is written.
// An empty file name and a loop of links are errors that say so.
TEST(AssemblerToolOutput, AnOutputThatIsTheSourceOrNoNameIsRefused) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--srec p.src", "quillmor-asm: the output p.src is the source p.src\n"},
        {"--listing ./p.src", "quillmor-asm: the output ./p.src is the source p.src\n"},
        {"--object link.src", "quillmor-asm: the output link.src is the source p.src\n"},
        {"--ihex hard.src", "quillmor-asm: the output hard.src is the source p.src\n"},
        {"--listing ''", "quillmor-asm: --listing needs a file name; usage: "},
        {"--srec loop1", "quillmor-asm: cannot write loop1: a loop of symbolic links\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ScratchDir dir;
        dir.write("p.src", source);
        std::filesystem::create_symlink("p.src", dir.path("link.src"));
        std::filesystem::create_hard_link(dir.path("p.src"), dir.path("hard.src"));
        std::filesystem::create_symlink("loop2", dir.path("loop1"));
        std::filesystem::create_symlink("loop1", dir.path("loop2"));
        const ToolRun run = run_tool(dir, asm_command(c.arguments));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors.substr(0, std::string(c.message).size()), c.message);
        EXPECT_EQ(dir.read("p.src"), source);
        EXPECT_TRUE(S_ISLNK(lstat_of(dir.path("loop1")).st_mode));
    }
}

}  // namespace
