// The quillmor-unit command: the state line, --dump, the image kinds, the
// options, and the exit codes.
#include <gtest/gtest.h>

#include "base/version.h"
#include "tool_support.h"
#include "tools/unit_options.h"
#include "unit_run_support.h"

namespace unit_test {
namespace {

class QuillmorUnitCommand : public testing::Test {
  protected:
    std::string folder = make_temp_folder("command");

    std::string file(const std::string& name, const std::string& contents) {
        const std::string path = folder + "/" + name;
        write_file(path, contents);
        return path;
    }

    Outcome run(const std::string& arguments) {
        const int status = run_command(quoted(QUILLMOR_UNIT_COMMAND) + " " + arguments + " >" +
                                       quoted(folder + "/out") + " 2>" + quoted(folder + "/err"));
        return {status, read_file(folder + "/out"), read_file(folder + "/err")};
    }
};

// An Intel HEX data record: count, address, type 00, data, checksum.
std::string intel(uint16_t address, std::initializer_list<uint8_t> data) {
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF);
    std::string record = ":" + hex_byte(static_cast<unsigned>(data.size())) +
                         hex_byte(address >> 8) + hex_byte(address & 0xFF) + "00";
    for (uint8_t byte : data) {
        record += hex_byte(byte);
        sum += byte;
    }
    return record + hex_byte(-sum & 0xFF) + "\n";
}

const char s9[] = "S9030000FC\r\n";
const char intel_end[] = ":00000001FF\n";

// 0x100: LDA #$5A; STA <$40; INCX; 42 (outside the table). Reset vector 0x100.
std::string program_s_records() {
    return s1(0x100, {0xA6, 0x5A, 0xB7, 0x40, 0x5C, 0x42}) + s1(0x7FE, {0x01, 0x00}) + s9;
}

TEST_F(QuillmorUnitCommand, RunsToAnOpcodeOutsideTheTableAndDumps) {
    const std::string image = file("p.s19", program_s_records());
    const Outcome ran =
        run("run " + quoted(image) + " --dump 03E:041 --expect STOP=ILLEGAL-OPCODE-42");
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out,
              image + ": stopped by ILLEGAL-OPCODE-42 at 105\n"
              "PC=105 A=5A X=01 SP=7F CC=E8 CYCLES=11 STEPS=3 STOP=ILLEGAL-OPCODE-42\n"
              "03E: 00 00 5A 00\n");
    EXPECT_EQ(ran.err, "");
}

TEST_F(QuillmorUnitCommand, DumpLinesHoldSixteenBytes) {
    const std::string image = file("p.s19", program_s_records());
    const Outcome ran = run("run " + quoted(image) + " --steps 0 --dump 0FE:11F");
    EXPECT_EQ(ran.out,
              image + ": stopped by STEPS at 100\n"
              "PC=100 A=00 X=00 SP=7F CC=E8 CYCLES=0 STEPS=0 STOP=STEPS\n"
              "0FE: 00 00 A6 5A B7 40 5C 42 00 00 00 00 00 00 00 00\n"
              "10E: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
              "11E: 00 00\n");
}

TEST_F(QuillmorUnitCommand, ReadsIntelHexAndStartsAtTheGivenAddress) {
    // 0x200: INCA; BRA 0x200.
    const std::string image = file("p.hex", intel(0x200, {0x4C, 0x20, 0xFD}) + intel_end);
    const Outcome ran = run("run " + quoted(image) + " --pc 200 --steps 5");
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, image + ": stopped by STEPS at 201\n"
                       "PC=201 A=03 X=00 SP=7F CC=E8 CYCLES=20 STEPS=5 STOP=STEPS\n");
}

TEST_F(QuillmorUnitCommand, ReadsAnObjectStream) {
    // Address 0x100: LDA #0 (escaped zero), then 0x42; reset vector 0x100.
    const std::string stream(
        "\x00\x01\x01\x00\xA6\x00\x00\x42\x00\x01\x07\xFE\x01\x00\x00\x00\x00\xFF", 18);
    const std::string image = file("p.obj", stream);
    const Outcome ran = run("run " + quoted(image) + " --object --expect STOP=ILLEGAL-OPCODE");
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, image + ": stopped by ILLEGAL-OPCODE-42 at 102\n"
                       "PC=102 A=00 X=00 SP=7F CC=EA CYCLES=2 STEPS=1 STOP=ILLEGAL-OPCODE-42\n");
}

// A run that asks for no stop and ends by the limit has run away: it fails.
TEST_F(QuillmorUnitCommand, StopsAtTheDefaultLimit) {
    const std::string image = file("loop.hex", intel(0x100, {0x20, 0xFE}) + intel_end);
    const Outcome ran = run("run " + quoted(image) + " --pc 100");
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, image + ": reached the limit of 10000000 instructions at 100\n");
    EXPECT_EQ(ran.out, image + ": reached the limit of 10000000 instructions at 100\n"
                       "PC=100 A=00 X=00 SP=7F CC=E8 CYCLES=40000000 STEPS=10000000 STOP=LIMIT\n");
}

TEST_F(QuillmorUnitCommand, TheInterruptPinOption) {
    // 0x100: BIL 0x104; NOP; NOP; 0x104: CLI; NOP; handler at 0x180: 42.
    const std::string image = file("pin.s19", s1(0x100, {0x2E, 0x02, 0x9D, 0x9D, 0x9A, 0x9D}) +
                                                  s1(0x180, {0x42}) + s1(0x7FA, {0x01, 0x80}) + s9);
    Outcome ran = run("run " + quoted(image) + " --pc 100 --irq-pin 0 --expect STOP=ILLEGAL-OPCODE");
    EXPECT_EQ(ran.out, image + ": stopped by ILLEGAL-OPCODE-42 at 180\n"
                       "PC=180 A=00 X=00 SP=7A CC=E8 CYCLES=17 STEPS=2 STOP=ILLEGAL-OPCODE-42\n");
    ran = run("run " + quoted(image) + " --pc 100 --irq-pin 1 --steps 4");
    EXPECT_EQ(ran.out, image + ": stopped by STEPS at 105\n"
                       "PC=105 A=00 X=00 SP=7F CC=E0 CYCLES=10 STEPS=4 STOP=STEPS\n");
}

TEST_F(QuillmorUnitCommand, ReportsBytesItCouldNotLoad) {
    const Outcome ran =
        run("run " + quoted(file("far.hex", intel(0x7FF, {0x9D, 0x9D, 0x9D}) + intel_end)) +
            " --steps 0");
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.err, "quillmor-unit: 2 bytes out of range were not loaded\n");
}

// A usage error is one line: what is wrong, then the usage.
TEST_F(QuillmorUnitCommand, UsageErrorsNameTheFaultAndExitWithTwo) {
    const std::string good = quoted(file("p.s19", program_s_records()));
    struct Case {
        std::string arguments;
        std::string first_line;
    };
    const Case cases[] = {
        {"", "no command (run)"},
        {"run", "no IMAGE"},
        {"go " + good, "unknown command go"},
        {"run " + good + " --fast", "unknown option --fast"},
        {"run " + good + " --bogus", "unknown option --bogus"},
        {"run " + good + " " + good, "more than one IMAGE: "},
        {"run " + good + " --pc", "--pc needs ADDR"},
        {"run " + good + " --pc 800", "--pc 800: 800 is 0800, above 7FF (an address is 0-7FF)"},
        {"run " + good + " --pc 1G", "--pc 1G: unknown name 1G (no symbols are known"},
        {"run " + good + " --until 7FFF", "--until 7FFF: 7FFF is 7FFF, above 7FF"},
        {"run " + good + " --until FIN", "--until FIN: unknown name FIN (no symbols are known"},
        {"run " + good + " --until A", "--until A: A is a reserved name, not an address"},
        {"run " + good + " --until 12345", "--until 12345: unknown name 12345"},
        {"run " + good + " --steps -1", "--steps -1: not a decimal count"},
        {"run " + good + " --cycles 1e6", "--cycles 1e6: not a decimal count or a time (20ms)"},
        {"run " + good + " --cycles 20hours", "--cycles 20hours: not a decimal count or a time"},
        {"run " + good + " --dump 20:10", "--dump 20:10: not START:END, two addresses in order"},
        {"run " + good + " --dump 20", "--dump 20: not START:END, two addresses in order"},
        {"run " + good + " --irq-pin 2", "--irq-pin 2: the level is 0 or 1"},
        {"run " + good + " --clock 0", "--clock 0: the crystal in Hz, kHz or MHz"},
        {"run " + good + " --clock 4.5Hz", "--clock 4.5Hz: the crystal in Hz, kHz or MHz"},
        {"run " + good + " --clock 4GHz", "--clock 4GHz: the crystal in Hz, kHz or MHz"},
        {"run " + good + " --clock 101MHz", "--clock 101MHz: the crystal in Hz, kHz or MHz"},
        {"run " + good + " --expect", "--expect needs NAME=VALUE"},
        {"run " + good + " --expect A", "--expect A: not NAME=VALUE"},
        {"run " + good + " --expect Q=1", "--expect Q=1: unknown name Q"},
        {"run " + good + " --expect 800=04", "--expect 800=04: 800 is 0800, above 7FF"},
        {"run " + good + " --expect 12345=04", "--expect 12345=04: unknown name 12345"},
        {"run " + good + " --expect UART=04", "--expect UART=04 goes with --uart-out PIN:BAUD"},
        {"run " + good + " --expect A=100", "--expect A=100: the value: 100 is 0100, above FF"},
        {"run " + good + " --expect A=", "--expect A=: the value: an empty name or number"},
        {"run " + good + " --expect A=X", "--expect A=X: the value: X is a reserved name, not a value"},
        {"run " + good + " --expect PC=800", "--expect PC=800: the value: 800 is 0800, above 7FF"},
        {"run " + good + " --expect PINC=1F", "--expect PINC=1F: the value: 1F is 1F, above F"},
        {"run " + good + " --expect PORTC=10", "--expect PORTC=10: the value: 10 is 10, above F"},
        {"run " + good + " --expect CYCLES=1F", "--expect CYCLES=1F: CYCLES takes a decimal count or a time"},
        {"run " + good + " --expect STOP=CYCLE", "--expect STOP=CYCLE: unknown stop reason CYCLE (STEPS CYCLES UNTIL HALT WRITE EXIT LIMIT ILLEGAL-OPCODE or ILLEGAL-OPCODE-xx"},
        {"run " + good + " --expect STOP=", "--expect STOP=: no stop reason after = (STEPS"},
        {"run " + good + " --expect STOP=ILLEGAL-OPCODE-9D", "--expect STOP=ILLEGAL-OPCODE-9D: unknown stop reason"},
        {"run " + good + " --vcd-pc", "--vcd-pc adds to a --vcd FILE"},
        {"run " + good + " --ram-fill 100", "--ram-fill 100: not a hex byte (00-FF), random or random:SEED"},
        {"run " + good + " --ram-fill random:x", "--ram-fill random:x: not a hex byte"},
        {"run " + good + " --vcd-from 5ms", "--vcd-from adds to a --vcd FILE"},
        {"run " + good + " --vcd-signals PA0", "--vcd-signals adds to a --vcd FILE"},
        {"run " + good + " --vcd x.vcd --vcd-signals PA0,PD1",
         "--vcd-signals PA0,PD1: no signal PD1 (PA0 PA1 "},
        {"run " + good + " --vcd x.vcd --vcd-signals PA0,",
         "--vcd-signals PA0,: no signal in an empty word ("},
        {"run " + good + " --vcd x.vcd --vcd-from 5xs",
         "--vcd-from 5xs: bad time '5xs' (cycles, or a number with us, ms or s)"},
        {"run " + good + " --vcd x.vcd --vcd-from +5",
         "--vcd-from +5: bad time '+5' (cycles, or a number with us, ms or s)"},
        {"run " + good + " --vcd x.vcd --vcd-from 2ms --vcd-to 1ms",
         "--vcd-to 1ms comes before --vcd-from 2ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        const std::string prefix = "quillmor-unit: " + c.first_line;
        EXPECT_EQ(outcome.err.rfind(prefix, 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find("; usage: quillmor-unit run IMAGE [--object]"), std::string::npos)
            << outcome.err;
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    }
}

// A file error is one line, naming the file and what went wrong.
TEST_F(QuillmorUnitCommand, FileErrorsExitWithTwoAndOneLine) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"run " + quoted(folder + "/missing.s19"),
         "quillmor-unit: cannot read " + folder + "/missing.s19: No such file or directory\n"},
        {"run " + unit_test::quoted(folder), "quillmor-unit: cannot read " + folder + ": Is a directory\n"},
        {"run /dev/zero",
         "quillmor-unit: /dev/zero: larger than 1048576 bytes (no image of the 2 KB unit is "
         "that large)\n"},
        {"run " + quoted(file("bad.s19", s1(0x100, {0xA6}) + "S1050100A60054\n")),
         "quillmor-unit: " + folder + "/bad.s19:2: bad checksum\n"},
        {"run " + quoted(file("text.txt", "  LDA #1\n")),
         "quillmor-unit: " + folder + "/text.txt:1: not S1-S9 or Intel HEX record text\n"},
        {"run " + quoted(file("odd.hex", ":0201\n" + std::string(intel_end))),
         "quillmor-unit: " + folder + "/odd.hex:1: record length does not match its count\n"},
        {"run " + quoted(file("p.s19", program_s_records())) + " --profile p.txt --listing " +
             unit_test::quoted(folder),
         "quillmor-unit: cannot read " + folder + ": Is a directory\n"},
        {"run " + quoted(file("p.s19", program_s_records())) + " --vcd " + unit_test::quoted(folder),
         "quillmor-unit: cannot write " + folder + ": Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.message);
    }
}

// An output that is one of the inputs would be written over: refused with
// status 2 before anything is written, the input kept. A FILE option with
// an empty name is an error.
TEST_F(QuillmorUnitCommand, AnOutputThatIsAnInputOrHasNoNameIsRefused) {
    const std::string image = file("p.s19", program_s_records());
    const std::string listing = file("p.lst", "listing\r\n");
    struct Case {
        std::string arguments;
        std::string first_line;
    };
    const Case cases[] = {
        {"run " + quoted(image) + " --vcd " + quoted(image),
         "--vcd " + image + " is the IMAGE " + image + ": it would be written over"},
        {"run " + quoted(image) + " --vcd " + quoted(folder + "/./p.s19"),
         "--vcd " + folder + "/./p.s19 is the IMAGE " + image},
        {"run " + quoted(image) + " --profile " + quoted(listing) + " --listing " + quoted(listing),
         "--profile " + listing + " is the --listing " + listing},
        {"run " + quoted(image) + " --vcd ''", "--vcd needs a file name"},
        {"run " + quoted(image) + " --stimulus ''", "--stimulus needs a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.rfind("quillmor-unit: " + c.first_line, 0), 0u) << outcome.err;
        EXPECT_EQ(read_file(image), program_s_records());
        EXPECT_EQ(read_file(listing), "listing\r\n");
    }
}

// Bytes of a stimulus file quoted in a message reach the terminal escaped,
// never as the control sequences they would make.
TEST_F(QuillmorUnitCommand, ControlBytesFromAStimulusAreShownEscaped) {
    const std::string image = file("p.s19", program_s_records());
    const std::string stimulus = file("bad.stim", "100 PA0 \x1b[31mX\n");
    const Outcome outcome = run("run " + quoted(image) + " --stimulus " + quoted(stimulus));
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              stimulus + ":1: error: the level of PA0 must be 0 or 1, not '\\x1b[31mX'\n");
}

// An image just under the bound loads; one byte more is refused.
TEST_F(QuillmorUnitCommand, TheImageBoundIsOneMegabyte) {
    std::string records = program_s_records();
    const std::string padded = records + std::string((1 << 20) - records.size(), '\n');
    Outcome ran = run("run " + quoted(file("big.s19", padded)) + " --expect STOP=ILLEGAL-OPCODE");
    EXPECT_EQ(ran.status, 0) << ran.err;
    ran = run("run " + quoted(file("big.s19", padded + "\n")));
    EXPECT_EQ(ran.status, 2);
    EXPECT_NE(ran.err.find("larger than 1048576 bytes"), std::string::npos) << ran.err;
}

TEST_F(QuillmorUnitCommand, TraceShowsEachInstructionBeforeTheReport) {
    const std::string image = file("p.s19", program_s_records());
    const Outcome ran = run("run " + quoted(image) + " --trace --expect STOP=ILLEGAL-OPCODE-42");
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out,
              "0100  A6 5A     LDA #$5A            A=5A X=00 SP=7F CC=E8 CYCLES=2\n"
              "0102  B7 40     STA <$40            A=5A X=00 SP=7F CC=E8 CYCLES=7\n"
              "0104  5C        INCX                A=5A X=01 SP=7F CC=E8 CYCLES=11\n" +
                  image + ": stopped by ILLEGAL-OPCODE-42 at 105\n"
              "PC=105 A=5A X=01 SP=7F CC=E8 CYCLES=11 STEPS=3 STOP=ILLEGAL-OPCODE-42\n");
    EXPECT_EQ(ran.err, "");
}

TEST_F(QuillmorUnitCommand, TraceStopsWithTheStepCount) {
    // 0x200: INCA; BRA 0x200.
    const std::string image = file("p.hex", intel(0x200, {0x4C, 0x20, 0xFD}) + intel_end);
    const Outcome ran = run("run " + quoted(image) + " --pc 200 --trace --steps 3 --dump 200:202");
    EXPECT_EQ(ran.out,
              "0200  4C        INCA                A=01 X=00 SP=7F CC=E8 CYCLES=4\n"
              "0201  20 FD     BRA $0200           A=01 X=00 SP=7F CC=E8 CYCLES=8\n"
              "0200  4C        INCA                A=02 X=00 SP=7F CC=E8 CYCLES=12\n" +
                  image + ": stopped by STEPS at 201\n"
              "PC=201 A=02 X=00 SP=7F CC=E8 CYCLES=12 STEPS=3 STOP=STEPS\n"
              "200: 4C 20 FD\n");
}

TEST_F(QuillmorUnitCommand, HelpAndVersionAnswerOnStandardOutput) {
    const std::string good = quoted(file("p.s19", program_s_records()));
    const std::string version = "quillmor-unit " + std::string(quillmor_version) + "\n";
    struct Case {
        std::string arguments;
        bool help;
    };
    const Case cases[] = {
        {"--help", true},
        {"run --help", true},
        {"run " + good + " --trace --help", true},
        {"--version", false},
        {"run " + good + " --version", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        if (!c.help) {
            EXPECT_EQ(outcome.out, version);
            continue;
        }
        EXPECT_EQ(outcome.out.rfind("usage: quillmor-unit run IMAGE", 0), 0u) << outcome.out;
        for (const ToolOption& option : unit_tool::unit_options) {
            std::string entry = std::string("\n  ") + option.name;
            if (option.argument != nullptr) entry += std::string(" ") + option.argument;
            EXPECT_NE(outcome.out.find(entry + " "), std::string::npos) << entry;
        }
    }
}

}  // namespace
}  // namespace unit_test
