// The world around the chip in `quillmor-unit run`: pins connected by the
// stimulus (a loopback, whose levels show in the dump at the instruction
// that changed them), a serial line sent onto a pin and received by a
// program, and the serial line's receiver of --uart-out, checked against
// the bytes sent and against sigrok-cli's own UART decoder on the dump,
// with its warnings for framing errors and a rate that is off.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "unit_run_support.h"

namespace unit_test {
namespace {

class UnitWorld : public UnitRun {
  protected:
    // Assembles `source` (lines joined with CR LF) into S-records.
    std::string assembled(const std::string& name, const std::string& source) {
        const std::string path = file(name + ".SRC", source);
        const std::string image = folder + "/" + name + ".S19";
        EXPECT_EQ(run_command(quoted(QUILLMOR_ASM_COMMAND) + " " + quoted(path) +
                              " --quiet --srec " + quoted(image)),
                  0);
        return image;
    }

    std::string example(const std::string& name) {
        const std::string source = read_file(std::string(QUILLMOR_EXAMPLES_DIR) + "/" + name + ".SRC");
        return assembled(name, source);
    }

    // sigrok-cli's UART decoder on the dump: the bytes of its rx-data.
    std::string sigrok_uart(const std::string& vcd, const std::string& pin, uint64_t baud) {
        const std::string sigrok = tool_path(QUILLMOR_SIGROK_CLI, "sigrok-cli");
        const std::string out = folder + "/uart.txt";
        EXPECT_EQ(run_command(quoted(sigrok) + " -I vcd -i " + quoted(vcd) + " -P uart:rx=" + pin +
                              ":baudrate=" + std::to_string(baud) + " -A uart=rx-data >" +
                              quoted(out) + " 2>" + quoted(folder + "/sigrok.err")),
                  0)
            << read_file(folder + "/sigrok.err");
        std::string bytes;
        std::istringstream lines(read_file(out));
        std::string line;
        while (std::getline(lines, line)) {
            const size_t colon = line.find(": ");
            if (colon == std::string::npos) continue;
            bytes += static_cast<char>(std::stoi(line.substr(colon + 2), nullptr, 16));
        }
        return bytes;
    }
};

std::string hex_of(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) text += hex_byte(static_cast<uint8_t>(c));
    return text;
}

// The line of the report that gives the decoded bytes.
std::string uart_line(const Outcome& outcome) {
    const size_t at = outcome.out.find("\nUART=");
    if (at == std::string::npos) return "";
    return outcome.out.substr(at + 1, outcome.out.find('\n', at + 1) - at - 1);
}

// 100 LDA #1; STA <DDRB (7: PB0 an output, its latch 0); INC <PORTB (13:
// PB0 high); LDA <PORTC (17); STA <$20 (22); BRA *. With PB0 connected to
// PC0, PC0 follows PB0 at the ends of the instructions that moved it.
const std::vector<uint8_t> loopback = {0xA6, 0x01, 0xB7, 0x05, 0x3C, 0x01, 0xB6,
                                       0x02, 0xB7, 0x20, 0x20, 0xFE};

TEST_F(UnitWorld, AConnectedInputFollowsTheOutputInTheDumpAtOnce) {
    const std::string image = quoted(file("l.s19", image_at_100(loopback)));
    const std::string wired = quoted(file("w.sti", "0 CONNECT PB0 PC0\n"));
    const Outcome ran = unit("run " + image + " --stimulus " + wired +
                             " --until-halt --expect 020=FF --vcd " + quoted(folder + "/l.vcd"));
    EXPECT_EQ(ran.status, 0) << ran.err;
    const VcdRead vcd = read_vcd(read_file(folder + "/l.vcd"));
    std::vector<std::string> pb0;
    std::vector<std::string> pc0;
    for (const VcdChange& change : vcd.signals.at("PB0")) {
        pb0.push_back(std::to_string(change.time) + ":" + change.value);
    }
    for (const VcdChange& change : vcd.signals.at("PC0")) {
        pc0.push_back(std::to_string(change.time) + ":" + change.value);
    }
    EXPECT_EQ(pb0, (std::vector<std::string>{"0:1", "7:0", "13:1"}));
    EXPECT_EQ(pc0, pb0);
    // Without the connection PC0 stays high whatever PB0 does.
    const Outcome open = unit("run " + image + " --until-halt --vcd " + quoted(folder + "/o.vcd"));
    EXPECT_EQ(open.status, 0);
    EXPECT_EQ(read_vcd(read_file(folder + "/o.vcd")).signals.at("PC0").size(), 1u);
}

// 100 LDA #1; STA <DDRB; LDA <PORTC (11: PB0 low, so PC0 reads low);
// STA <$20; BRA *. A wired run without a dump reads the same.
TEST_F(UnitWorld, AProgramReadsItsOwnOutputThroughALoopback) {
    const std::string image = quoted(
        file("r.s19", image_at_100({0xA6, 0x01, 0xB7, 0x05, 0xB6, 0x02, 0xB7, 0x20, 0x20, 0xFE})));
    const std::string wired = quoted(file("w.sti", "0 CONNECT PB0 PC0\n"));
    EXPECT_EQ(unit("run " + image + " --stimulus " + wired + " --until-halt --expect 020=FE").status,
              0);
    EXPECT_EQ(unit("run " + image + " --until-halt --expect 020=FF").status, 0);
    // Pulled low, the open input reads low.
    const std::string pulled = quoted(file("p.sti", "PULL PC0 LOW\n"));
    EXPECT_EQ(unit("run " + image + " --stimulus " + pulled + " --until-halt --expect 020=FE").status,
              0);
}

// A receiver: it waits for the start bit's falling edge on PC0, then reads
// each bit at its middle (BRSET puts the bit in C) and keeps the bytes in
// a list at $20. The stimulus sends it a text at 1200 bit/s; the receiver
// of --uart-out on the same pin reads the same.
TEST_F(UnitWorld, AReceiverGetsTheBytesASendLineSends) {
    const std::string source =
        "PORTC   EQU  $02\r\n"
        "BYTE    EQU  $10\r\n"
        "COUNT   EQU  $11\r\n"
        "BITS    EQU  $12\r\n"
        "LIST    EQU  $20\r\n"
        "        ORG  $80\r\n"
        "START   CLR  <COUNT\r\n"
        "IDLE    BRSET 0,PORTC,IDLE  the start bit's edge\r\n"
        "        LDA  #150           to the middle of bit 0\r\n"
        "        BSR  WAIT\r\n"
        "        LDA  #8\r\n"
        "        STA  <BITS\r\n"
        "RBIT    BRSET 0,PORTC,TAKE  C: the bit\r\n"
        "TAKE    RORA\r\n"
        "        DEC  <BITS\r\n"
        "        BEQ  DONE\r\n"
        "        STA  <BYTE\r\n"
        "        LDA  #98            to the next bit's middle\r\n"
        "        BSR  WAIT\r\n"
        "        LDA  <BYTE\r\n"
        "        BRA  RBIT\r\n"
        "DONE    LDX  <COUNT\r\n"
        "        STA  <LIST,X\r\n"
        "        INC  <COUNT\r\n"
        "        LDA  #50            into the stop bit\r\n"
        "        BSR  WAIT\r\n"
        "        BRA  IDLE\r\n"
        "WAIT    DECA\r\n"
        "        BNE  WAIT\r\n"
        "        RTS\r\n"
        "        ORG  $7FE\r\n"
        "        FDB  START\r\n"
        "        END\r\n";
    const std::string image = assembled("RECEIVE", source);
    const std::string stimulus =
        quoted(file("s.sti", "# a terminal types AT and CR\n3ms SEND PC0 1200 \"AT\\r\" 00 FF\n"));
    const Outcome ran = unit("run " + quoted(image) + " --stimulus " + stimulus +
                             " --cycles 50000 --uart-out PC0:1200 --dump 20:24 --expect 011=05");
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    EXPECT_NE(ran.out.find("\n020: 41 54 0D 00 FF\n"), std::string::npos) << ran.out;
    EXPECT_EQ(uart_line(ran), "UART=41540D00FF \"AT\\r\\x00\\xFF\"");
}

TEST_F(UnitWorld, TheTransmitterExampleIsDecodedByUsAndBySigrok) {
    const std::string image = example("SERIAL");
    const std::string vcd = folder + "/s.vcd";
    const std::string text = folder + "/s.txt";
    const Outcome ran = unit("run " + quoted(image) + " --until-halt --uart-out PB0:1200:" +
                             quoted(text) + " --expect 'UART=\"OK\\r\\n\"' --vcd " + quoted(vcd));
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(uart_line(ran), "UART=4F4B0D0A \"OK\\r\\n\"");
    EXPECT_EQ(read_file(text), "OK\r\n");
    EXPECT_EQ(sigrok_uart(vcd, "PB0", 1200), "OK\r\n");
    // The save file beside the dump shows the bytes under the pins.
    EXPECT_NE(read_file(folder + "/s.gtkw").find("\n@200\n-UART PB0 1200: 4F4B0D0A \"OK\\r\\n\"\n"),
              std::string::npos);
    // The bytes on standard output, before the report.
    const Outcome out = unit("run " + quoted(image) + " --until-halt --uart-out PB0:1200:-");
    EXPECT_EQ(out.out.rfind("OK\r\n" + image + ": stopped by HALT", 0), 0u) << out.out;
}

// Random texts sent at several rates onto a pin: our receiver and sigrok's
// decoder on the default dump both give the bytes sent.
TEST_F(UnitWorld, SentBytesAreDecodedAsSigrokDecodesThem) {
    const std::string image = quoted(file("h.s19", image_at_100({0x20, 0xFE})));
    std::mt19937 random(26);
    const uint64_t rates[] = {300, 1200, 2400, 9600, 19200, 38400};
    for (const uint64_t baud : rates) {
        SCOPED_TRACE(baud);
        std::string bytes;
        const size_t count = 1 + random() % 12;
        for (size_t k = 0; k < count; ++k) bytes += static_cast<char>(random() & 0xFF);
        std::string line = "100 SEND PC2 " + std::to_string(baud);
        for (const char c : bytes) line += " " + hex_byte(static_cast<uint8_t>(c));
        const std::string stimulus = quoted(file("r.sti", line + "\n"));
        const uint64_t cycles = 200 + (count * 10 + 2) * 1'000'000 / baud;
        const std::string vcd = folder + "/r.vcd";
        const Outcome ran = unit("run " + image + " --stimulus " + stimulus + " --cycles " +
                                 std::to_string(cycles) + " --uart-out PC2:" +
                                 std::to_string(baud) + " --expect UART=" + hex_of(bytes) +
                                 " --vcd " + quoted(vcd));
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.err, "");
        EXPECT_EQ(hex_of(sigrok_uart(vcd, "PC2", baud)), hex_of(bytes));
    }
}

struct WarningCase {
    const char* what;
    const char* stimulus;
    const char* uart;
    const char* bytes;     // the report's hex
    const char* warning;   // the line on standard error, or ""
};

TEST_F(UnitWorld, FramingErrorsAndAnOffRateAreWarningsWithTheirTime) {
    const std::string image = quoted(file("h.s19", image_at_100({0x20, 0xFE})));
    const WarningCase cases[] = {
        {"a sender 2% slow is within the rate", "100 SEND PC0 1176 55\n", "PC0:1200", "55", ""},
        // FF's only edge after the start is the start bit's end, one of
        // the sender's bits on: 775 cycles, where 1200 bit/s takes 833.
        {"a sender 7.5% fast", "100 SEND PC0 1290 FF\n", "PC0:1200", "FF",
         "h.s19: warning: UART PC0: bit rate 1290 is more than 5% off 1200 at cycle 875 "
         "(0.875 ms)\n"},
        // A line held low from 1000 on: a frame of zeros whose stop bit is
        // low, read at 1000 + 9.5 bit times.
        {"a break", "1000 PC0 0\n", "PC0:1200", "00",
         "h.s19: warning: UART PC0: framing error (stop bit low) after byte 00 at cycle "
         "8916 (8.916 ms)\n"},
        {"a frame cut off by the end of the run", "9000 PC0 0\n", "PC0:1200", "",
         "h.s19: warning: UART PC0: the run ended inside a frame (1 of 10 bits read) at "
         "cycle 10000 (10.000 ms)\n"},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string stimulus = quoted(file("w.sti", c.stimulus));
        const Outcome ran = unit("run " + image + " --stimulus " + stimulus +
                                 " --cycles 10000 --uart-out " + c.uart);
        EXPECT_EQ(ran.status, 0);
        EXPECT_EQ(ran.err, c.warning[0] == '\0' ? "" : folder + "/" + c.warning);
        EXPECT_EQ(uart_line(ran).substr(0, uart_line(ran).find(' ')),
                  std::string("UART=") + c.bytes);
    }
}

TEST_F(UnitWorld, AUartExpectationComparesTheBytes) {
    const std::string image = quoted(file("h.s19", image_at_100({0x20, 0xFE})));
    const std::string stimulus = quoted(file("s.sti", "0 SEND PA3 9600 \"OK\"\n"));
    const std::string run = "run " + image + " --stimulus " + stimulus +
                            " --cycles 3000 --uart-out PA3:9600 --expect ";
    EXPECT_EQ(unit(run + "UART=4F4B").status, 0);
    EXPECT_EQ(unit(run + "uart=4f4b").status, 0);
    EXPECT_EQ(unit(run + "'UART=\"OK\"'").status, 0);
    const Outcome wrong = unit(run + "'UART=\"OK\\r\\n\"'");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find(": expected UART=4F4B0D0A \"OK\\r\\n\", found UART=4F4B \"OK\"\n"),
              std::string::npos)
        << wrong.err;
    const Outcome alone = unit("run " + image + " --expect UART=4F");
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("--expect UART=4F goes with --uart-out PIN:BAUD"), std::string::npos)
        << alone.err;
    const Outcome odd = unit("run " + image + " --uart-out PA3:9600 --expect UART=4F4");
    EXPECT_EQ(odd.status, 2);
    EXPECT_NE(odd.err.find("UART takes hex digits, two a byte, or a quoted text"),
              std::string::npos);
    for (const char* bad : {"PD0:1200", "PC4:1200", "PB0", "PB0:0", "PB0:12x", "PB0:1200:"}) {
        SCOPED_TRACE(bad);
        const Outcome refused = unit("run " + image + " --uart-out " + bad);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("not PIN:BAUD[:FILE]"), std::string::npos) << refused.err;
    }
}

// The keypad example with its stimulus: the keys pressed one after
// another give their codes, whichever row the scan drives when they go
// down.
TEST_F(UnitWorld, TheKeypadExampleReadsTheKeysPressed) {
    const std::string image = example("KEYPAD");
    const std::string stimulus = std::string(QUILLMOR_EXAMPLES_DIR) + "/KEYPAD.STI";
    const Outcome ran = unit("run " + quoted(image) + " --stimulus " + quoted(stimulus) +
                             " --cycles 450000 --expect 011=04 --dump 20:23");
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find("\n020: 09 0D 00 07\n"), std::string::npos) << ran.out;
    // Two keys of one column held at once: the scan finds the first row it
    // drives of the two, and nothing new while one of them stays down.
    const std::string both = quoted(file(
        "b.sti", "2ms PRESS PB3 PC2\n+10ms PRESS PB1 PC2\n+30ms RELEASE PB3 PC2\n"
                 "+1ms RELEASE PB1 PC2\n"));
    const Outcome two = unit("run " + quoted(image) + " --stimulus " + both +
                             " --cycles 60000 --expect 011=02 --dump 20:21");
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_NE(two.out.find("\n020: 0E 06\n"), std::string::npos) << two.out;
}

}  // namespace
}  // namespace unit_test
