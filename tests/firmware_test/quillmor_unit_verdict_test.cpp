// quillmor-unit run as a test suite trusts it: a run that stops where the
// test did not ask fails with a line saying why, every address can be the
// label the source gives it, and the mistakes that pass silently otherwise
// give warnings. The programs are small ones of a firmware developer's kind,
// assembled with quillmor-asm, which writes their symbol file and listing.
#include <gtest/gtest.h>

#include "unit_run_support.h"

namespace unit_test {
namespace {

class Verdict : public UnitRun {
  protected:
    // Assembles `source` as NAME.SRC into NAME.S19, NAME.SYM and NAME.ASM
    // in the test's folder; returns the image's path.
    std::string assemble(const std::string& name, const std::string& source) {
        const std::string stem = folder + "/" + name;
        file(name + ".SRC", source);
        EXPECT_EQ(run_command(quoted(QUILLMOR_ASM_COMMAND) + " " + quoted(stem + ".SRC") +
                              " --quiet --srec " + quoted(stem + ".S19") + " --symbols " +
                              quoted(stem + ".SYM") + " --listing " + quoted(stem + ".ASM")),
                  0)
            << source;
        return stem + ".S19";
    }
    std::string symbols(const std::string& name) {
        return " --symbols " + quoted(folder + "/" + name + ".SYM");
    }
    std::string listing(const std::string& name) {
        return " --listing " + quoted(folder + "/" + name + ".ASM");
    }
};

// A counter in RAM that the program counts up without clearing it first,
// then stops in FIN. With RAM at 00 it passes by luck.
const char counter_source[] =
    "TICKS   EQU   $10\n"
    "        ORG   $100\n"
    "START   INC   <TICKS\n"
    "        INC   <TICKS\n"
    "        LDA   <TICKS\n"
    "FIN     BRA   FIN\n"
    "        ORG   $7FE\n"
    "        FDB   START\n"
    "        END\n";

// A program that runs into a byte outside the instruction set.
const char crash_source[] =
    "        ORG   $100\n"
    "START   LDA   #1\n"
    "        FCB   $9E\n"
    "        ORG   $7FE\n"
    "        FDB   START\n"
    "        END\n";

// One that never halts: it counts forever.
const char runaway_source[] =
    "        ORG   $100\n"
    "START   INCA\n"
    "        BRA   START\n"
    "IDLE    BRA   IDLE\n"
    "        ORG   $7FE\n"
    "        FDB   START\n"
    "        END\n";

// One whose subroutine calls itself until the stack wraps.
const char overflow_source[] =
    "        ORG   $100\n"
    "START   BSR   DEEP\n"
    "HERE    BRA   HERE\n"
    "DEEP    BSR   DEEP\n"
    "        RTS\n"
    "        ORG   $7FE\n"
    "        FDB   START\n"
    "        END\n";

TEST_F(Verdict, AStopNotAskedForFailsWithALineSayingWhy) {
    const std::string crash = assemble("CRASH", crash_source);
    const std::string runaway = assemble("RUN", runaway_source);
    struct Case {
        std::string arguments;
        int status;
        std::string line;  // on standard error; "" for none
    };
    const Case cases[] = {
        {quoted(crash), 1, crash + ": stopped by ILLEGAL-OPCODE-9E at 102\n"},
        {quoted(crash) + " --until-halt", 1, crash + ": stopped by ILLEGAL-OPCODE-9E at 102\n"},
        {quoted(crash) + " --steps 100", 1, crash + ": stopped by ILLEGAL-OPCODE-9E at 102\n"},
        {quoted(crash) + " --expect STOP=ILLEGAL-OPCODE-9E", 0, ""},
        {quoted(runaway), 1, runaway + ": reached the limit of 10000000 instructions at 100\n"},
        {quoted(runaway) + " --until-halt --steps 5000", 1,
         runaway + ": --until-halt not reached in 5000 steps, at 100\n"},
        {quoted(runaway) + " --until 103 --cycles 20ms", 1,
         runaway + ": --until 103 not reached in 20000 cycles, at 100\n"},
        {quoted(runaway) + symbols("RUN") + " --until IDLE --steps 5000", 1,
         runaway + ": --until IDLE not reached in 5000 steps, at 100 START\n"},
        {quoted(runaway) + " --until-halt", 1,
         runaway + ": --until-halt not reached in 10000000 instructions (the limit), at 100\n"},
        // --steps and --cycles alone are a normal end; so is a stop expected.
        {quoted(runaway) + " --steps 5000", 0, ""},
        {quoted(runaway) + " --cycles 100", 0, ""},
        {quoted(runaway) + " --until-halt --steps 50 --expect STOP=STEPS", 0, ""},
        {quoted(runaway) + " --expect STOP=LIMIT", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome ran = unit("run " + c.arguments);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_EQ(ran.err, c.line);
    }
}

// The report's first line names the file and the stop, before the state.
TEST_F(Verdict, TheReportBeginsWithTheFileAndTheStop) {
    const std::string image = assemble("COUNT", counter_source);
    const Outcome ran = unit("run " + quoted(image) + symbols("COUNT") + " --until FIN");
    EXPECT_EQ(ran.status, 0);  // the counter was never cleared: a warning only
    EXPECT_EQ(ran.out.substr(0, ran.out.find('\n')), image + ": stopped by UNTIL at 106 FIN");
    EXPECT_EQ(report_of(ran), "PC=106 A=02 X=00 SP=7F CC=E8 CYCLES=16 STEPS=3 STOP=UNTIL");
}

// Every place that takes an address takes the label, from the symbol file or
// the listing, and the number in each form the tools write.
TEST_F(Verdict, AddressesAreLabelsOrNumbersInEveryForm) {
    const std::string image = quoted(assemble("COUNT", counter_source));
    const std::string cases[] = {
        symbols("COUNT") + " --until FIN --expect TICKS=02",
        listing("COUNT") + " --until FIN --expect TICKS=02",
        symbols("COUNT") + " --until fin --expect ticks=2",
        symbols("COUNT") + " --until FIN --expect @TICKS=02 --expect A=0002 --expect PC=FIN",
        " --until 106 --expect 10=02",
        " --until 0106 --expect 010=02",
        " --until '$106' --expect 0010=02",
        " --until 0x106 --expect '$10=02' --expect '0x10=$02'",
        symbols("COUNT") + " --until FIN-0 --expect TICKS+0=02 --expect PC=START+6",
        symbols("COUNT") + " --pc START+2 --until FIN --expect TICKS=01",
        symbols("COUNT") + " --until-write TICKS=2 --expect PC=START+4",
        symbols("COUNT") + " --until FIN --expect DDRA=00 --expect TCR=40 --expect TDR=EF",
    };
    for (const std::string& options : cases) {
        SCOPED_TRACE(options);
        const Outcome ran = unit("run " + image + options + " --ram-fill 00");
        EXPECT_EQ(ran.status, 0) << ran.err << ran.out;
    }
    const Outcome dumped =
        unit("run " + image + symbols("COUNT") + " --until FIN --dump TICKS:TICKS+3");
    EXPECT_NE(dumped.out.find("\n010: 02 00 00 00\n"), std::string::npos) << dumped.out;
}

// A label that reads as a hex number or a reserved name is warned about
// once, and the way to the other meaning is given.
TEST_F(Verdict, ALabelWithTwoMeaningsIsWarnedAboutOnce) {
    const std::string image = assemble("TWO",
                                       "BE      EQU   $20\n"
                                       "PORTA   EQU   $21\n"
                                       "DDRA    EQU   $04\n"
                                       "        ORG   $100\n"
                                       "START   LDA   #7\n"
                                       "        STA   <BE\n"
                                       "        STA   <PORTA\n"
                                       "FIN     BRA   FIN\n"
                                       "        ORG   $7FE\n"
                                       "        FDB   START\n"
                                       "        END\n");
    const Outcome ran = unit("run " + quoted(image) + symbols("TWO") +
                             " --until FIN --expect BE=07 --expect BE=7 --expect '$BE=00' "
                             "--expect PORTA=00 --expect @PORTA=07 --expect DDRA=00 "
                             "--expect @BE=08");
    // The one failure, by @BE, names the symbol without its @.
    EXPECT_EQ(ran.status, 1) << ran.err;
    EXPECT_EQ(ran.err,
              image +
                  ": warning: BE is a symbol (0020) and a hex number: the symbol is meant; $BE "
                  "is the number\n" +
                  image +
                  ": warning: PORTA is a reserved name and a symbol (0021): the reserved "
                  "name is meant; @PORTA is the symbol\n" +
                  image + ": expected BE=08, found BE=07\n");
}

// The silent mistakes: each gives a warning on standard error, and the
// status stays what the test says.
TEST_F(Verdict, SilentMistakesGiveWarnings) {
    const std::string counter = assemble("COUNT", counter_source);
    const std::string overflow = assemble("DEEP", overflow_source);
    const std::string runaway = assemble("RUN", runaway_source);
    // PA0 driven as an output the whole run; PB0 an input; the last event
    // after the end.
    const std::string outputs = assemble("PINS",
                                         "        ORG   $100\n"
                                         "START   LDA   #$01\n"
                                         "        STA   <$04\n"
                                         "        CLRA\n"
                                         "        ADD   <$01\n"
                                         "FIN     BRA   FIN\n"
                                         "        ORG   $7FE\n"
                                         "        FDB   START\n"
                                         "        END\n");
    const std::string stimulus = quoted(file("p.sti", "10 PA0 0\n10 PB0 0\n1000000 PB1 0\n"));
    struct Case {
        std::string arguments;
        std::string warning;
    };
    const Case cases[] = {
        {quoted(counter) + symbols("COUNT") + " --until FIN",
         "read of RAM 010 TICKS at 100 START before anything wrote it (--ram-fill shows what it "
         "starts as)"},
        {quoted(overflow) + symbols("DEEP") + " --steps 20",
         "the stack pointer wrapped past 060 to 07F, first at the push of 104 DEEP: the stack "
         "overflowed"},
        {quoted(outputs) + " --until 107 --stimulus " + stimulus,
         folder + "/p.sti:1: the event on PA0 comes while the pin is an output, and it stays one: "
                  "the program never reads that level"},
        {quoted(outputs) + " --until 107 --stimulus " + stimulus,
         "1 event of " + folder +
             "/p.sti never reached, from line 3 (cycle 1000000): the run "
             "ended before"},
        {quoted(runaway) + " --steps 10 --profile " + quoted(folder + "/p.txt") + listing("COUNT"),
         "the listing " + folder +
             "/COUNT.ASM does not match the image at 100 (listing 3C10, "
             "image 4C20): is it the listing of another program?"},
        {quoted(runaway) + " --steps 10 --clock 8MHz",
         "a crystal of 8000000 Hz is outside the MC68705P3's 0.4-4.2 MHz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome ran = unit("run " + c.arguments);
        const std::string line =
            c.arguments.substr(1, c.arguments.find('\'', 1) - 1) + ": warning: " + c.warning + "\n";
        EXPECT_NE(ran.err.find(line), std::string::npos) << ran.err << "\n" << line;
        EXPECT_LE(ran.status, 1);
    }
    // A pin the program reads as an input takes its event without a warning.
    const Outcome read = unit("run " + quoted(outputs) + " --until 107 --stimulus " + stimulus);
    EXPECT_EQ(read.err.find("PB0"), std::string::npos) << read.err;
    // --unchecked leaves the checks of every instruction out.
    const Outcome unchecked =
        unit("run " + quoted(counter) + symbols("COUNT") + " --until FIN --unchecked");
    EXPECT_EQ(unchecked.err, "");
    EXPECT_EQ(unchecked.status, 0);
    // --warnings-as-errors makes a warning fail the run.
    const Outcome strict =
        unit("run " + quoted(counter) + symbols("COUNT") + " --until FIN --warnings-as-errors");
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(unit("run " + quoted(counter) + symbols("COUNT") +
                   " --until FIN --warnings-as-errors --unchecked")
                  .status,
              0);
    // A symbol file that does not read is named with its line.
    const Outcome bad = unit("run " + quoted(counter) + " --symbols " +
                             quoted(file("bad.sym", "TICKS 0010\nFIN\n")) + " --until 106");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "quillmor-unit: " + folder +
                           "/bad.sym:2: error: expected NAME VALUE, VALUE in 1-4 hex digits, as "
                           "in 'TICKS 0010'\n");
}

// --ram-fill shows what a program that forgets to clear its counter gets.
TEST_F(Verdict, RamFillMakesAnUnclearedCounterFail) {
    const std::string image = quoted(assemble("COUNT", counter_source));
    const std::string test = " --until FIN --expect TICKS=02 --unchecked" + symbols("COUNT");
    EXPECT_EQ(unit("run " + image + test).status, 0);
    const Outcome filled = unit("run " + image + test + " --ram-fill FF");
    EXPECT_EQ(filled.status, 1);
    EXPECT_NE(filled.err.find("expected TICKS=02, found TICKS=01"), std::string::npos)
        << filled.err;
    // A seed gives the same bytes every time, and the report says it.
    const Outcome first = unit("run " + image + test + " --ram-fill random:42 --dump 10:7F");
    const Outcome second = unit("run " + image + test + " --ram-fill random:42 --dump 10:7F");
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(first.out.find("RAM filled at random from seed 42 (--ram-fill random:42 repeats it)"),
              std::string::npos)
        << first.out;
    const Outcome chosen = unit("run " + image + test + " --ram-fill random");
    EXPECT_NE(chosen.out.find("RAM filled at random from seed "), std::string::npos) << chosen.out;
}

// The run stops after the first instruction that writes the byte (with the
// value), and the report names the byte, the value and the writer.
TEST_F(Verdict, UntilWriteStopsAfterTheWriter) {
    const std::string image = assemble("COUNT", counter_source);
    struct Case {
        std::string options;
        std::string first_line;
    };
    const Case cases[] = {
        {symbols("COUNT") + " --until-write TICKS",
         "stopped by WRITE of 01 to 010 TICKS by 100 START, at 102 START+2"},
        {symbols("COUNT") + " --until-write TICKS=02",
         "stopped by WRITE of 02 to 010 TICKS by 102 START+2, at 104 START+4"},
        {" --until-write '10=$02' --unchecked", "stopped by WRITE of 02 to 010 by 102, at 104"},
        // A push writes the stack.
        {" --until-write 7F --pc 100 --steps 3", "stopped by STEPS at 106"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const Outcome ran = unit("run " + quoted(image) + c.options + " --ram-fill 00");
        EXPECT_EQ(ran.out.substr(0, ran.out.find('\n')), image + ": " + c.first_line);
    }
    const std::string overflow = assemble("DEEP", overflow_source);
    const Outcome pushed = unit("run " + quoted(overflow) + " --until-write 7E");
    EXPECT_EQ(pushed.status, 0) << pushed.err;
    EXPECT_EQ(pushed.out.substr(0, pushed.out.find('\n')),
              overflow + ": stopped by WRITE of 01 to 07E by 100, at 104");
}

// Crystals with units and times for --cycles and CYCLES: the run stops at
// the first boundary at or past the time, at the crystal / 4.
TEST_F(Verdict, ClocksAndTimesTakeUnits) {
    const std::string image = quoted(assemble("RUN", runaway_source));
    struct Case {
        const char* options;
        uint64_t cycles;
    };
    const Case cases[] = {
        {"--cycles 20ms", 20000},
        {"--cycles 20ms --clock 4MHz", 20000},
        {"--cycles 20ms --clock 2MHz", 10000},
        {"--cycles 1ms --clock 3.579545MHz", 895},
        {"--cycles 1ms --clock 500kHz", 125},
        {"--cycles 1ms --clock 1000000", 250},
        {"--cycles 250us", 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const Outcome ran = unit("run " + image + " " + c.options);
        EXPECT_EQ(ran.status, 0) << ran.err;
        const std::string report = report_of(ran);
        const uint64_t cycles = std::stoull(report.substr(report.find("CYCLES=") + 7));
        EXPECT_GE(cycles, c.cycles) << report;
        EXPECT_LT(cycles, c.cycles + 8) << report;
        // CYCLES takes the same time.
        const std::string time =
            std::string(c.options).substr(9, std::string(c.options).find(' ', 9) - 9);
        EXPECT_EQ(
            unit("run " + image + " " + c.options + " --expect CYCLES=" + std::to_string(cycles))
                .status,
            0);
    }
    EXPECT_EQ(unit("run " + image + " --cycles 5 --expect CYCLES=8us").status, 0);
}

// The program gives its own verdict: it ends the run by writing a byte to
// the exit code's address (here an unused register address, which keeps
// nothing); 00 passes, another value fails with the value in the line.
TEST_F(Verdict, TheProgramsExitCodeDecides) {
    struct Case {
        const char* code;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {"0", 0, ""},
        {"3", 1, ": the program's exit code is 03, written to 00F VERDICT by 102 START+2\n"},
    };
    for (const Case& c : cases) {
        const std::string image = assemble("EXIT", std::string("VERDICT EQU   $0F\n"
                                                               "        ORG   $100\n"
                                                               "START   LDA   #") +
                                                       c.code +
                                                       "\n"
                                                       "        STA   <VERDICT\n"
                                                       "        FCB   $9E\n"
                                                       "        ORG   $7FE\n"
                                                       "        FDB   START\n"
                                                       "        END\n");
        SCOPED_TRACE(c.code);
        const Outcome ran = unit("run " + quoted(image) + symbols("EXIT") + " --exit-code VERDICT");
        EXPECT_EQ(ran.status, c.status);
        EXPECT_EQ(ran.err, *c.line != '\0' ? image + c.line : "");
        EXPECT_EQ(report_of(ran).substr(report_of(ran).rfind(' ') + 1), "STOP=EXIT");
    }
}

// With names known, the trace writes operands and targets by name in a wider
// field, and the profile names the label each address belongs to.
TEST_F(Verdict, TheTraceAndTheProfileNameTheLabels) {
    const std::string image = quoted(assemble("COUNT", counter_source));
    const Outcome ran =
        unit("run " + image + symbols("COUNT") + " --until FIN --ram-fill 0 --trace" +
             " --profile " + quoted(folder + "/p.txt"));
    EXPECT_EQ(ran.out.substr(0, ran.out.find(image.substr(1, image.size() - 2))),
              "0100  3C 10     INC <TICKS                      A=00 X=00 SP=7F CC=E8 CYCLES=6\n"
              "0102  3C 10     INC <TICKS                      A=00 X=00 SP=7F CC=E8 CYCLES=12\n"
              "0104  B6 10     LDA <TICKS                      A=02 X=00 SP=7F CC=E8 CYCLES=16\n");
    const Outcome branch = unit("run " + image + symbols("COUNT") + " --pc FIN --steps 1 --trace");
    EXPECT_EQ(branch.out.substr(0, branch.out.find('\n')),
              "0106  20 FE     BRA FIN                         A=00 X=00 SP=7F CC=E8 CYCLES=4");
    EXPECT_EQ(read_file(folder + "/p.txt"),
              "ADDR       COUNT      CYCLES\n"
              "0100           1           6  START\n"
              "0102           1           6  START+2\n"
              "0104           1           4  START+4\n"
              "ALL            3          16\n");
}

}  // namespace
}  // namespace unit_test
