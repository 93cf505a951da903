// `quillmor --check`: a line for each thing the configuration and the
// environment name, what was found and what to do; the status is 1 only
// for something named that cannot be used.
#include "app/system_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "session.h"

namespace {

// Sets environment variables for the object's lifetime.
class Environment {
  public:
    Environment& set(const std::string& name, const std::string& value) {
        setenv(name.c_str(), value.c_str(), 1);
        names_.push_back(name);
        return *this;
    }
    ~Environment() {
        for (const std::string& name : names_) unsetenv(name.c_str());
    }

  private:
    std::vector<std::string> names_;
};

const CheckLine* line_of(const std::vector<CheckLine>& lines, const std::string& thing_start) {
    for (const CheckLine& line : lines) {
        if (line.thing.rfind(thing_start, 0) == 0) return &line;
    }
    return nullptr;
}

TEST(SystemCheck, EachThingNamedHasALine) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> variables;  // in the directory: $D
        const char* thing;
        CheckState state;
        const char* found;
    };
    const Case cases[] = {
        {"the simulated unit",
         {},
         "COM1",
         CheckState::ok,
         "the simulated unit, built into the program, at 9600 baud"},
        {"a device that is not there",
         {{"QUILLMOR_COM2", "$D/ttyNONE"}},
         "COM2 ($D/ttyNONE)",
         CheckState::problem,
         "no such device: No such file or directory (QUILLMOR.CFG names COM1)"},
        {"a file that is no device",
         {{"QUILLMOR_COM1", "$D/TEST.SRC"}},
         "COM1 ($D/TEST.SRC)",
         CheckState::problem,
         "not a serial device"},
        {"a printer file",
         {{"QUILLMOR_LPT1", "$D/print.txt"}},
         "LPT1 (the file $D/print.txt)",
         CheckState::ok,
         "prints are appended to the file"},
        {"a printer file in no directory",
         {{"QUILLMOR_LPT3", "$D/none/print.txt"}},
         "LPT3 (the file $D/none/print.txt)",
         CheckState::problem,
         "the directory $D/none does not exist (QUILLMOR.CFG names LPT1)"},
        {"a drive",
         {},
         "drive A: ($D, QUILLMOR_DRIVE_A)",
         CheckState::ok,
         "readable and writable by you"},
        {"a drive that is not there",
         {{"QUILLMOR_DRIVE_B", "$D/none"}},
         "drive B: ($D/none, QUILLMOR_DRIVE_B)",
         CheckState::problem,
         "no such directory"},
        {"the recovery place",
         {},
         "recovery place ($D/state/quillmor)",
         CheckState::ok,
         "not made yet; the first copy makes it"},
        {"no recovery place",
         {{"XDG_STATE_HOME", ""}, {"HOME", "relative"}},
         "recovery place",
         CheckState::not_set,
         "none: neither XDG_STATE_HOME nor HOME is an absolute path"},
    };
    const char* home = std::getenv("HOME");
    const std::string saved_home = home != nullptr ? home : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionDir dir;
        dir.write_file("TEST.SRC", "LINE 1\r\n");
        auto in_dir = [&dir](std::string text) {
            for (size_t at = text.find("$D"); at != std::string::npos; at = text.find("$D")) {
                text.replace(at, 2, dir.path());
            }
            return text;
        };
        {
            Environment environment;
            for (const auto& variable : c.variables) {
                environment.set(variable.first, in_dir(variable.second));
            }
            const std::vector<CheckLine> lines = system_check();
            const CheckLine* line = line_of(lines, in_dir(c.thing));
            ASSERT_NE(line, nullptr) << check_text(lines);
            EXPECT_EQ(line->state, c.state) << check_text(lines);
            EXPECT_EQ(line->found.substr(0, in_dir(c.found).size()), in_dir(c.found))
                << check_text(lines);
            EXPECT_EQ(line->state != CheckState::ok, !line->advice.empty()) << line->advice;
        }
        setenv("HOME", saved_home.c_str(), 1);
        setenv("XDG_STATE_HOME", (dir.path() + "/state").c_str(), 1);
    }
}

TEST(SystemCheck, TheConfigurationsSpeedMustBeAStandardRate) {
    SessionDir dir;
    dir.write_file("QUILLMOR.CFG", "LPT1,COM1:1234,A:\\,A:\\\r\n");
    const std::vector<CheckLine> lines = system_check();
    const CheckLine* line = line_of(lines, "COM1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->state, CheckState::problem);
    EXPECT_NE(line->found.find("\"1234\", not a standard rate"), std::string::npos) << line->found;
    EXPECT_EQ(line_of(lines, "configuration")->state, CheckState::ok);
}

TEST(SystemCheck, TheStatusCountsOnlyProblems) {
    const std::vector<CheckLine> fine = {{CheckState::ok, "terminal", "TERM=xterm", ""},
                                         {CheckState::not_set, "LPT1", "no default", "lpoptions"}};
    EXPECT_EQ(check_status(fine), 0);
    std::vector<CheckLine> bad = fine;
    bad.push_back({CheckState::problem, "COM1 (/dev/ttyS0)", "permission denied", "join dialout"});
    EXPECT_EQ(check_status(bad), 1);
    EXPECT_EQ(check_text(bad),
              "ok       terminal: TERM=xterm\n"
              "not set  LPT1: no default; lpoptions\n"
              "problem  COM1 (/dev/ttyS0): permission denied; join dialout\n");
}

}  // namespace
