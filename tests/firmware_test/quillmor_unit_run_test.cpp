// quillmor-unit run as a test runs it: the stop conditions, the halt, the
// expectations and their exit status, watchers that change nothing, and the
// profile with and without the listing.
#include <gtest/gtest.h>

#include "unit_run_support.h"

namespace unit_test {
namespace {

// 100 LDA #1 (2); 102 INCA (4); 103 STA <$40 (5); 105 BRA * (4). I is set
// from the reset, so the program halts at 105 after 11 cycles.
const std::vector<uint8_t> count_up = {0xA6, 0x01, 0x4C, 0xB7, 0x40, 0x20, 0xFE};

TEST_F(UnitRun, EachStopConditionEndsTheRunWhereItSays) {
    const std::string image = quoted(file("p.s19", image_at_100(count_up)));
    // With --until, --until-halt or --until-write given, --steps and --cycles
    // only bound the search: a run that ends by them has not found its stop.
    struct Case {
        const char* options;
        const char* report;
        int status = 0;
    };
    const Case cases[] = {
        {"--steps 2", "PC=103 A=02 X=00 SP=7F CC=E8 CYCLES=6 STEPS=2 STOP=STEPS"},
        // At the first boundary at or past the count.
        {"--cycles 5", "PC=103 A=02 X=00 SP=7F CC=E8 CYCLES=6 STEPS=2 STOP=CYCLES"},
        {"--cycles 6", "PC=103 A=02 X=00 SP=7F CC=E8 CYCLES=6 STEPS=2 STOP=CYCLES"},
        {"--until 105", "PC=105 A=02 X=00 SP=7F CC=E8 CYCLES=11 STEPS=3 STOP=UNTIL"},
        {"--until 0x102", "PC=102 A=01 X=00 SP=7F CC=E8 CYCLES=2 STEPS=1 STOP=UNTIL"},
        {"--until-halt", "PC=105 A=02 X=00 SP=7F CC=E8 CYCLES=11 STEPS=3 STOP=HALT"},
        // The first condition met wins.
        {"--until-halt --steps 2", "PC=103 A=02 X=00 SP=7F CC=E8 CYCLES=6 STEPS=2 STOP=STEPS", 1},
        {"--until 105 --cycles 3", "PC=103 A=02 X=00 SP=7F CC=E8 CYCLES=6 STEPS=2 STOP=CYCLES", 1},
        {"--until 105 --cycles 3 --expect STOP=CYCLES",
         "PC=103 A=02 X=00 SP=7F CC=E8 CYCLES=6 STEPS=2 STOP=CYCLES"},
        // The start address counts only once an instruction has run.
        {"--until 100 --steps 10", "PC=105 A=02 X=00 SP=7F CC=E8 CYCLES=39 STEPS=10 STOP=STEPS", 1},
        // Watched runs (the trace, the dump, the profile) stop alike.
        {"--until 105 --profile /dev/null", "PC=105 A=02 X=00 SP=7F CC=E8 CYCLES=11 STEPS=3 STOP=UNTIL"},
        {"--cycles 5 --vcd /dev/null", "PC=103 A=02 X=00 SP=7F CC=E8 CYCLES=6 STEPS=2 STOP=CYCLES"},
        {"--until 100 --steps 10 --trace",
         "PC=105 A=02 X=00 SP=7F CC=E8 CYCLES=39 STEPS=10 STOP=STEPS", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const Outcome ran = unit("run " + image + " " + c.options);
        EXPECT_EQ(ran.status, c.status) << ran.err;
        EXPECT_EQ(report_of(ran), c.report);
    }
}

TEST_F(UnitRun, WithoutABoundTheRunEndsAtTheNamedLimit) {
    const Outcome ran = unit("run " + quoted(file("p.s19", image_at_100(count_up))) + " --until 100");
    EXPECT_EQ(report_of(ran), "PC=105 A=02 X=00 SP=7F CC=E8 CYCLES=39999999 STEPS=10000000 STOP=LIMIT");
}

// A loop on itself is the end only when no interrupt can take the program
// out of it.
TEST_F(UnitRun, AHaltIsALoopNoInterruptCanLeave) {
    // The timer unmasked (TCR 0: /1, internal clock): its interrupt leaves the
    // first loop, and the handler's loop (I set) is the end.
    //   100 CLI; LDA #0; STA <$09; 105 BRA *    180 INC <$40; 182 BRA *
    const std::string timer = quoted(file(
        "timer.s19", image_at_100({0x9A, 0xA6, 0x00, 0xB7, 0x09, 0x20, 0xFE},
                                  {{0x180, {0x3C, 0x40, 0x20, 0xFE}}, {0x7F8, {0x01, 0x80}}})));
    // 100 CLI; 101 BRA *: I clear, but the timer is masked and no request waits.
    //   The external interrupt's handler at 190 loops with I set.
    const std::string idle =
        quoted(file("idle.s19", image_at_100({0x9A, 0x20, 0xFE},
                                             {{0x190, {0x20, 0xFE}}, {0x7FA, {0x01, 0x90}}})));
    struct Case {
        std::string arguments;
        std::string pc_and_stop;
    };
    const Case cases[] = {
        {timer + " --until-halt --expect 040=01", "PC=182 STOP=HALT"},
        {idle + " --until-halt", "PC=101 STOP=HALT"},
        // A falling edge at the start waits in the latch until CLI.
        {idle + " --until-halt --irq-pin 0", "PC=190 STOP=HALT"},
        // A stimulus with an event to come can still move the interrupt pin.
        {idle + " --until-halt --stimulus " + quoted(file("edge.sti", "500 IRQ 0\n")),
         "PC=190 STOP=HALT"},
        // Once it is spent, the loop is the end, even with I clear.
        {idle + " --until-halt --stimulus " + quoted(file("high.sti", "5 IRQ 1\n")),
         "PC=101 STOP=HALT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome ran = unit("run " + c.arguments);
        EXPECT_EQ(ran.status, 0) << ran.err;
        const std::string report = report_of(ran);
        const std::string pc = report.substr(0, 6);
        const std::string stop = report.substr(report.rfind(' ') + 1);
        EXPECT_EQ(pc + " " + stop, c.pc_and_stop) << report;
    }
}

TEST_F(UnitRun, ExpectationsThatHoldGiveStatusZeroAndNoLine) {
    // 100 LDA #$0F; STA <DDRA; LDA #$55; STA <PORTA; 108 BRA *: the low four
    // pins drive the latch, the high four are inputs, high; a read of the
    // port (its byte in memory) gives the pins.
    const std::string image = quoted(file(
        "ports.s19", image_at_100({0xA6, 0x0F, 0xB7, 0x04, 0xA6, 0x55, 0xB7, 0x00, 0x20, 0xFE})));
    const Outcome ran = unit("run " + image +
                             " --until-halt --expect PORTA=55 --expect PINA=F5 --expect pinb=ff "
                             "--expect PINC=F --expect A=55 --expect X=00 --expect SP=7F "
                             "--expect CC=E8 --expect PC=108 --expect 004=0F --expect 0x000=F5 "
                             "--expect CYCLES=14 --expect STOP=HALT --expect portb=0x00");
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
}

TEST_F(UnitRun, EachFailedExpectationGivesALineAndStatusOne) {
    const std::string path = file("p.s19", image_at_100(count_up));
    const Outcome ran =
        unit("run " + quoted(path) +
             " --until-halt --expect A=02 --expect X=01 --expect 040=03 --expect CYCLES=12"
             " --expect PC=105 --expect STOP=STEPS --expect PINA=FE --expect PORTC=1");
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(report_of(ran), "PC=105 A=02 X=00 SP=7F CC=E8 CYCLES=11 STEPS=3 STOP=HALT");
    EXPECT_EQ(ran.err, path + ": expected X=01, found X=00\n" + path +
                           ": expected 040=03, found 040=02\n" + path +
                           ": expected CYCLES=12, found CYCLES=11\n" + path +
                           ": expected STOP=STEPS, found STOP=HALT\n" + path +
                           ": expected PINA=FE, found PINA=FF\n" + path +
                           ": expected PORTC=01, found PORTC=00\n");
}

// The trace, the value change dump and the profile watch a run without
// changing it: the report is the one of the run at full speed. Each set of
// watchers has a loop of its own; the dump is the same whatever else watches.
TEST_F(UnitRun, WatchersChangeNothingInTheRun) {
    // The TIMER-like program of AHaltIsALoopNoInterruptCanLeave, run long
    // enough for many interrupts, and a counting loop with a subroutine.
    const std::string timer = quoted(file(
        "timer.s19", image_at_100({0x9A, 0xA6, 0x00, 0xB7, 0x09, 0x20, 0xFE},
                                  {{0x180, {0x3C, 0x40, 0xA6, 0x80, 0xB7, 0x08, 0x1F, 0x09, 0x80}},
                                   {0x7F8, {0x01, 0x80}}})));
    const std::string loop = quoted(file(
        "loop.s19", image_at_100({0x5C, 0xCD, 0x01, 0x20, 0x26, 0xFA, 0xCC, 0x01, 0x00},
                                 {{0x120, {0xBF, 0x41, 0x33, 0x00, 0x81}}})));
    // The loop with the timer standing still (TIN set), so that only the
    // program counter and port A move.
    const std::string still = quoted(file(
        "still.s19",
        image_at_100({0xA6, 0x60, 0xB7, 0x09, 0x5C, 0xCD, 0x01, 0x20, 0x26, 0xFA, 0xCC, 0x01, 0x00},
                     {{0x120, {0xBF, 0x41, 0x33, 0x00, 0x81}}})));
    const char* const bounds[] = {"--steps 3000", "--cycles 7777", "--until 180 --steps 5000"};
    const std::string dump = folder + "/w.vcd";
    const std::string vcd = " --vcd " + quoted(dump);
    const std::string profile = " --profile " + quoted(folder + "/w.txt");
    // Each watcher, and the dump it makes alone (the first of its kind) or
    // must match (the others): "" for none.
    const std::pair<std::string, std::string> watchers[] = {
        {"--trace", ""},
        {vcd, "vcd"},
        {vcd + " --vcd-pc", "pc"},
        {profile, ""},
        {"--trace" + vcd + profile, "vcd"},
        {"--trace --vcd-pc" + vcd + profile, "pc"},
    };
    for (const std::string& image : {timer, loop, still}) {
        for (const char* bound : bounds) {
            const Outcome unwatched = unit("run " + image + " " + bound);
            const std::string plain = report_of(unwatched);
            ASSERT_NE(plain, "");
            std::map<std::string, std::string> dumps;
            for (const auto& [watcher, kind] : watchers) {
                SCOPED_TRACE(image + " " + bound + " " + watcher);
                const Outcome ran = unit("run " + image + " " + bound + " " + watcher);
                EXPECT_EQ(ran.status, unwatched.status) << ran.err;
                EXPECT_EQ(ran.err, unwatched.err);
                EXPECT_EQ(report_of(ran), plain);
                if (kind.empty()) continue;
                const std::string text = read_file(dump);
                if (dumps.count(kind) == 0) {
                    EXPECT_NE(text.find("#"), std::string::npos);
                    dumps[kind] = text;
                } else {
                    EXPECT_EQ(text, dumps[kind]);
                }
            }
        }
    }
}

// 100 LDA #3 (2); 102 DECA (4); 103 BNE 102 (4); 105 BRA *: DECA and BNE
// run three times each.
TEST_F(UnitRun, TheProfileCountsEachAddressAndItsCycles) {
    const std::string image =
        quoted(file("p.s19", image_at_100({0xA6, 0x03, 0x4A, 0x26, 0xFD, 0x20, 0xFE})));
    const Outcome ran = unit("run " + image + " --until-halt --profile " + quoted(folder + "/p.txt"));
    EXPECT_EQ(report_of(ran), "PC=105 A=00 X=00 SP=7F CC=EA CYCLES=26 STEPS=7 STOP=HALT");
    EXPECT_EQ(read_file(folder + "/p.txt"),
              "ADDR       COUNT      CYCLES\n"
              "0100           1           2\n"
              "0102           3          12\n"
              "0103           3          12\n"
              "ALL            7          26\n");
}

TEST_F(UnitRun, TheProfileCountsInterruptsApart) {
    // One timer interrupt (11 cycles) and its handler's INC and loop.
    const std::string timer = quoted(file(
        "timer.s19", image_at_100({0x9A, 0xA6, 0x00, 0xB7, 0x09, 0x20, 0xFE},
                                  {{0x180, {0x3C, 0x40, 0x20, 0xFE}}, {0x7F8, {0x01, 0x80}}})));
    const Outcome ran = unit("run " + timer + " --until-halt --profile " + quoted(folder + "/p.txt"));
    const std::string profile = read_file(folder + "/p.txt");
    EXPECT_NE(profile.find("\n0180           1           6\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("\nTIMR           1          11\n"), std::string::npos) << profile;
    // The totals are the report's: instructions plus interrupts, and CYCLES.
    const std::string report = report_of(ran);
    const std::string cycles = report.substr(report.find("CYCLES=") + 7);
    const std::string steps = report.substr(report.find("STEPS=") + 6);
    const uint64_t total_cycles = std::stoull(cycles);
    const uint64_t total_steps = std::stoull(steps);
    char all[64];
    std::snprintf(all, sizeof all, "ALL  %11llu %11llu\n",
                  static_cast<unsigned long long>(total_steps + 1),
                  static_cast<unsigned long long>(total_cycles));
    EXPECT_NE(profile.find(all), std::string::npos) << profile << report;
}

// The TIMER example's listing with its figures: after 1000 instructions the
// handler has run four times (port A holds 4).
TEST_F(UnitRun, TheProfileStandsInFrontOfTheListingsLines) {
    const std::string source = std::string(QUILLMOR_EXAMPLES_DIR) + "/TIMER.SRC";
    ASSERT_EQ(run_command(quoted(QUILLMOR_ASM_COMMAND) + " " + quoted(source) + " --quiet --srec " +
                          quoted(folder + "/TIMER.S19") + " --listing " +
                          quoted(folder + "/TIMER.ASM")),
              0);
    const Outcome ran = unit("run " + quoted(folder + "/TIMER.S19") + " --steps 1000 --profile " +
                             quoted(folder + "/p.txt") + " --listing " +
                             quoted(folder + "/TIMER.ASM"));
    EXPECT_EQ(ran.status, 0) << ran.err;
    const std::string text = read_file(folder + "/p.txt");
    const std::string blank(25, ' ');
    for (const std::string& line : {
             std::string("          1           2  0080 A6FF   START   LDA   #$FF\r\n"),
             std::string("          4          24  0093 3C00   TIMINT  INC   <PORTA\r\n"),
             std::string("          4          36  009D 80             RTI   \r\n"),
             blank + "0000                ORG   $80\r\n",
             blank + "07F8 0093           FDB   TIMINT        timer vector\r\n",
             std::string("TIMR           4          44\n"),
             std::string("ALL         1004        4087\n"),
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    // Every line of the listing is there, in its order.
    const std::string listing = read_file(folder + "/TIMER.ASM");
    std::string stripped;
    for (size_t at = text.find('\n') + 1; at < text.size();) {
        const size_t end = text.find('\n', at) + 1;
        if (text.compare(at, 4, "TIMR") == 0 || text.compare(at, 3, "ALL") == 0) break;
        stripped += text.substr(at + 25, end - at - 25);
        at = end;
    }
    EXPECT_EQ(stripped, listing);
}

}  // namespace
}  // namespace unit_test
