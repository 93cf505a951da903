// The value change dump of quillmor-unit run --vcd: its signals and
// timescale, the times of the changes, and the dump read back by independent
// readers: sigrok-cli's VCD input and GTKWave's vcd2fst and fst2vcd. On the
// TIMER example port A changes at the period worked out by hand; on a
// program that waits for the interrupt pin the handler's effect follows the
// stimulus edge by the cycles worked out by hand.
#include <gtest/gtest.h>

#include <sstream>

#include "unit_run_support.h"

namespace unit_test {
namespace {

class UnitVcd : public UnitRun {
  protected:
    // The TIMER example in S-records.
    std::string timer_image() {
        const std::string source = std::string(QUILLMOR_EXAMPLES_DIR) + "/TIMER.SRC";
        const std::string image = folder + "/TIMER.S19";
        EXPECT_EQ(run_command(quoted(QUILLMOR_ASM_COMMAND) + " " + quoted(source) +
                              " --quiet --srec " + quoted(image)),
                  0);
        return image;
    }

    // sigrok-cli's reading of a dump as CSV, one row a sample (a unit of
    // the timescale), as it is.
    std::vector<std::string> sigrok_csv(const std::string& vcd, std::vector<std::string>& names) {
        const std::string sigrok = tool_path(QUILLMOR_SIGROK_CLI, "sigrok-cli");
        EXPECT_EQ(
            run_command(quoted(sigrok) + " -I vcd -i " + quoted(vcd) + " -O csv >" +
                        quoted(folder + "/wires.csv") + " 2>" + quoted(folder + "/sigrok.err")),
            0)
            << read_file(folder + "/sigrok.err");
        std::vector<std::string> rows;
        std::istringstream csv(read_file(folder + "/wires.csv"));
        std::string line;
        while (std::getline(csv, line)) {
            if (line.rfind("; Channels", 0) == 0) {
                std::istringstream list(line.substr(line.find(':') + 1));
                std::string name;
                while (std::getline(list, name, ',')) names.push_back(name.substr(1));
            }
            if (line.empty() || (line[0] != '0' && line[0] != '1')) continue;
            rows.push_back(line);
        }
        return rows;
    }

    // The same of a dump that asked for vectors too: the Debian sigrok
    // (libsigrok 0.5) reads one-bit signals only and stops at the first
    // vector value, so it is given the dump without the vectors.
    std::vector<std::string> sigrok_rows(const std::string& vcd, std::vector<std::string>& names) {
        std::string wires;
        std::istringstream lines(read_file(vcd));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("b", 0) == 0) continue;
            if (line.rfind("$var wire ", 0) == 0 && line.rfind("$var wire 1 ", 0) != 0) continue;
            wires += line + "\n";
        }
        write_file(folder + "/wires.vcd", wires);
        return sigrok_csv(folder + "/wires.vcd", names);
    }
};

// The samples at which a channel changes, from sigrok's rows.
std::vector<uint64_t> sigrok_edges(const std::vector<std::string>& rows,
                                   const std::vector<std::string>& names, const std::string& name) {
    size_t column = 0;
    while (column < names.size() && names[column] != name) ++column;
    EXPECT_LT(column, names.size()) << name;
    std::vector<uint64_t> edges;
    char last = 0;
    for (size_t sample = 0; sample < rows.size(); ++sample) {
        const char level = rows[sample][2 * column];
        if (sample > 0 && level != last) edges.push_back(sample);
        last = level;
    }
    return edges;
}

std::vector<uint64_t> change_times(const VcdRead& vcd, const std::string& name) {
    std::vector<uint64_t> times;
    const auto found = vcd.signals.find(name);
    if (found == vcd.signals.end()) return times;
    for (size_t k = 1; k < found->second.size(); ++k) times.push_back(found->second[k].time);
    return times;
}

// 100 LDA #$FF (2); STA <DDRA (5); LDA #$5A (2); STA <PORTA (5); 108 BRA *.
const std::vector<uint8_t> write_port_a = {0xA6, 0xFF, 0xB7, 0x04, 0xA6,
                                           0x5A, 0xB7, 0x00, 0x20, 0xFE};

TEST_F(UnitVcd, EveryPinPortRegisterAndLevelIsASignal) {
    const std::string image = quoted(file("p.s19", image_at_100(write_port_a)));
    ASSERT_EQ(unit("run " + image + " --until-halt --vcd " + quoted(folder + "/p.vcd")).status, 0);
    const std::string text = read_file(folder + "/p.vcd");
    std::vector<std::string> declared;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (word != "$var") continue;
        std::string type, width, id, name;
        words >> type >> width >> id >> name;
        declared.push_back(name + "/" + width);
    }
    std::vector<std::string> pins;
    for (const char* port : {"PA", "PB"}) {
        for (int bit = 0; bit < 8; ++bit) pins.push_back(port + std::to_string(bit) + "/1");
    }
    for (int bit = 0; bit < 4; ++bit) pins.push_back("PC" + std::to_string(bit) + "/1");
    // By default the wires only: the pins, IRQ, TIMER, TIR and I.
    std::vector<std::string> expected = pins;
    for (const char* wire : {"IRQ/1", "TIMER/1", "TIR/1", "I/1"}) expected.push_back(wire);
    EXPECT_EQ(declared, expected);
    // On request the vectors too, in the table's order.
    ASSERT_EQ(unit("run " + image + " --until-halt --vcd-signals default,PORT*,DDR*,TDR --vcd " +
                   quoted(folder + "/all.vcd"))
                  .status,
              0);
    declared.clear();
    std::istringstream all(read_file(folder + "/all.vcd"));
    while (all >> word) {
        if (word != "$var") continue;
        std::string type, width, id, name;
        all >> type >> width >> id >> name;
        declared.push_back(name + "/" + width);
    }
    expected = pins;
    for (const char* vector : {"PORTA/8", "PORTB/8", "PORTC/4", "DDRA/8", "DDRB/8", "DDRC/4",
                               "IRQ/1", "TIMER/1", "TDR/8", "TIR/1", "I/1"}) {
        expected.push_back(vector);
    }
    EXPECT_EQ(declared, expected);
    // A list of a few.
    ASSERT_EQ(unit("run " + image + " --until-halt --vcd-signals PA0,PC*,irq --vcd " +
                   quoted(folder + "/few.vcd"))
                  .status,
              0);
    const VcdRead few = read_vcd(read_file(folder + "/few.vcd"));
    std::vector<std::string> names;
    for (const auto& [name, changes] : few.signals) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"IRQ", "PA0", "PC0", "PC1", "PC2", "PC3"}));
    // With --vcd-pc, the program counter too.
    ASSERT_EQ(
        unit("run " + image + " --until-halt --vcd-pc --vcd " + quoted(folder + "/pc.vcd")).status,
        0);
    const VcdRead with_pc = read_vcd(read_file(folder + "/pc.vcd"));
    ASSERT_EQ(with_pc.signals.count("PC"), 1u);
    std::vector<std::string> pcs;
    for (const VcdChange& change : with_pc.signals.at("PC")) {
        pcs.push_back(std::to_string(change.time) + ":" + change.value);
    }
    EXPECT_EQ(pcs, (std::vector<std::string>{"0:00100000000", "2:00100000010", "7:00100000100",
                                             "9:00100000110", "14:00100001000"}));
}

// A change an instruction makes is at the end of that instruction, in real
// time: the DDR at 7 cycles, port A at 14; the pins follow the DDR (an
// output shows its latch, 00, where the inputs showed high).
TEST_F(UnitVcd, ChangesStandAtTheirTimesInTheClocksTimescale) {
    const std::string image = quoted(file("p.s19", image_at_100(write_port_a)));
    // The timescale is the largest power of ten not above a cycle; the
    // DDR's change at 7 cycles and port A's at 14 stand at those cycles'
    // times, rounded.
    struct Case {
        const char* clock;
        const char* timescale;
        uint64_t at_7;
        uint64_t at_14;
    };
    const Case cases[] = {
        {"", "1us", 7, 14},  // 4 MHz: 1 us cycles
        {"--clock 4000000", "1us", 7, 14},
        {"--clock 3579545", "1us", 8, 16},  // 1.1175 us: 7.822 and 15.644 us
        {"--clock 1000000", "1us", 28, 56},
        {"--clock 8000000", "100ns", 35, 70},
        {"--clock 40000000", "100ns", 7, 14},
        {"--clock 100000000", "10ns", 28, 56},  // 40 ns cycles
        {"--clock 4", "1s", 7, 14},
        {"--clock 3", "1s", 9, 19},  // 4/3 s a cycle: 9.33 and 18.67 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        ASSERT_EQ(unit("run " + image + " --until-halt --vcd-signals DEFAULT,PORTA,DDRA --vcd " +
                       quoted(folder + "/p.vcd") + " " + c.clock)
                      .status,
                  0);
        const VcdRead vcd = read_vcd(read_file(folder + "/p.vcd"));
        EXPECT_EQ(vcd.timescale, c.timescale);
        EXPECT_EQ(change_times(vcd, "DDRA"), std::vector<uint64_t>{c.at_7});
        EXPECT_EQ(change_times(vcd, "PORTA"), (std::vector<uint64_t>{c.at_7, c.at_14}));
        EXPECT_EQ(vcd.signals.at("PORTA").back().value, "01011010");
        EXPECT_EQ(change_times(vcd, "PA0"), std::vector<uint64_t>{c.at_7});
        EXPECT_EQ(change_times(vcd, "PA1"), (std::vector<uint64_t>{c.at_7, c.at_14}));
        EXPECT_EQ(vcd.signals.at("I").front().value, "1");
    }
}

// At a crystal with no whole unit to a cycle, each change's time is its
// cycle's, worked out exactly and rounded: no error adds up over a long
// run. The same program at 4 MHz gives the cycles (1 us each).
TEST_F(UnitVcd, TimesAtAnOddCrystalAreRoundedOneByOne) {
    const std::string image = timer_image();
    ASSERT_EQ(
        unit("run " + quoted(image) + " --steps 20000 --vcd " + quoted(folder + "/c.vcd")).status,
        0);
    ASSERT_EQ(unit("run " + quoted(image) + " --steps 20000 --clock 3579545 --vcd " +
                   quoted(folder + "/o.vcd"))
                  .status,
              0);
    const std::vector<uint64_t> cycles =
        change_times(read_vcd(read_file(folder + "/c.vcd")), "PA0");
    const std::vector<uint64_t> times = change_times(read_vcd(read_file(folder + "/o.vcd")), "PA0");
    ASSERT_EQ(times.size(), cycles.size());
    ASSERT_GT(cycles.size(), 80u);
    for (size_t k = 0; k < cycles.size(); ++k) {
        // round(cycle * 4 / 3579545 s in us)
        EXPECT_EQ(times[k], (cycles[k] * 4'000'000 + 3579545 / 2) / 3579545) << k;
    }
}

// TIMER: prescaler /8 and a count of 100 give 800 cycles from the reload to
// zero. The counter reaches zero during the idle BRA (4 cycles); the
// interrupt is taken at its end, 0 to 3 cycles later, and the reload lands
// after the entry (11), INC (6), INC (6), LDA (2) and STA (5): 30 to 33
// cycles after the zero, while the timer counts on past zero 3 times (30,
// 31) or 4 times (32, 33). The handler and RTI take 46 cycles from the
// interrupt, 2 more than a multiple of the BRA's 4, so the phase in the
// BRA moves by 2 each time and the two cases alternate: 824 and 832 cycles
// between zeros. Port A changes 17 cycles (entry and INC) after the
// interrupt is taken, so its intervals are 824 + 2 and 832 - 2 = 826 and 830
// cycles, 1656 for two: us at 4 MHz.
TEST_F(UnitVcd, TimerPortAChangesAtThePeriodWorkedOutByHand) {
    const std::string image = timer_image();
    ASSERT_EQ(unit("run " + quoted(image) + " --steps 6000 --vcd-signals DEFAULT,PORTA --vcd " +
                   quoted(folder + "/t.vcd"))
                  .status,
              0);
    std::vector<std::string> names;
    const std::vector<std::string> rows = sigrok_rows(folder + "/t.vcd", names);
    ASSERT_GT(rows.size(), 20000u);
    // PA0 changes with every count of port A; PA1 with every second.
    const std::vector<uint64_t> edges = sigrok_edges(rows, names, "PA0");
    ASSERT_GE(edges.size(), 20u);
    std::vector<uint64_t> intervals;
    for (size_t k = 2; k < edges.size(); ++k) intervals.push_back(edges[k] - edges[k - 1]);
    for (size_t k = 1; k < intervals.size(); ++k) {
        EXPECT_EQ(intervals[k] + intervals[k - 1], 1656u) << k;
        EXPECT_TRUE(intervals[k] == 826 || intervals[k] == 830) << intervals[k];
    }
    const std::vector<uint64_t> pa1 = sigrok_edges(rows, names, "PA1");
    for (size_t k = 2; k < pa1.size(); ++k) EXPECT_EQ(pa1[k] - pa1[k - 1], 1656u) << k;
    // sigrok and the dump agree on the times of port A's vector.
    const VcdRead vcd = read_vcd(read_file(folder + "/t.vcd"));
    const std::vector<uint64_t> porta = change_times(vcd, "PORTA");
    ASSERT_GE(porta.size(), edges.size());
    for (size_t k = 0; k < edges.size(); ++k) EXPECT_EQ(porta[k], edges[k]) << k;
}

// 100 LDA #$FF; STA <DDRA (7 cycles); CLI (9); 105 BRA * (4 cycles a turn:
// boundaries at 9 + 4n). The interrupt handler at 180: INC <PORTA (6); RTI.
// An edge at 1001 falls on a boundary: the entry (11) and INC (6) put the
// change at 1018, 17 cycles on. The loop goes on from 1027 (RTI, 9), on
// boundaries 1027 + 4n; an edge at 3005 waits for the boundary at 3007, and
// the change comes at 3024, 19 cycles after the edge.
TEST_F(UnitVcd, TheHandlersEffectFollowsTheStimulusEdge) {
    const std::string image =
        quoted(file("irq.s19", image_at_100({0xA6, 0xFF, 0xB7, 0x04, 0x9A, 0x20, 0xFE},
                                            {{0x180, {0x3C, 0x00, 0x80}}, {0x7FA, {0x01, 0x80}}})));
    const std::string stimulus =
        quoted(file("irq.sti",
                    "# a button on the interrupt pin, pressed twice\n1001 IRQ 0\n+100 IRQ 1\n"
                    "3005 IRQ 0   # between two boundaries\n3100 IRQ 1\n"));
    const Outcome ran = unit("run " + image + " --stimulus " + stimulus +
                             " --cycles 5000 --expect PORTA=02 --vcd-signals DEFAULT,PORTA --vcd " +
                             quoted(folder + "/i.vcd"));
    EXPECT_EQ(ran.status, 0) << ran.err;
    const VcdRead vcd = read_vcd(read_file(folder + "/i.vcd"));
    EXPECT_EQ(change_times(vcd, "IRQ"), (std::vector<uint64_t>{1001, 1101, 3005, 3100}));
    EXPECT_EQ(change_times(vcd, "PORTA"), (std::vector<uint64_t>{7, 1018, 3024}));
    // sigrok reads the same edges on the IRQ and PA0 wires.
    std::vector<std::string> names;
    const std::vector<std::string> rows = sigrok_rows(folder + "/i.vcd", names);
    EXPECT_EQ(sigrok_edges(rows, names, "IRQ"), (std::vector<uint64_t>{1001, 1101, 3005, 3100}));
    EXPECT_EQ(sigrok_edges(rows, names, "PA0"), (std::vector<uint64_t>{7, 1018, 3024}));
    // Without the dump the run is the same.
    const Outcome plain =
        unit("run " + image + " --stimulus " + stimulus + " --cycles 5000 --expect PORTA=02");
    EXPECT_EQ(report_of(plain), report_of(ran));
}

// Input pins show the stimulus's levels; outputs show their latch whatever
// the stimulus drives on them.
TEST_F(UnitVcd, InputPinsShowTheStimulusOutputsTheirLatch) {
    // 100 LDA #$0F; STA <DDRB; LDA #$05; STA <PORTB; 108 BRA *.
    const std::string image = quoted(
        file("b.s19", image_at_100({0xA6, 0x0F, 0xB7, 0x05, 0xA6, 0x05, 0xB7, 0x01, 0x20, 0xFE})));
    const std::string stimulus = quoted(file("b.sti", "20 PORTB 00\n30 PB7 1\n"));
    const Outcome ran = unit("run " + image + " --stimulus " + stimulus +
                             " --cycles 40 --expect PINB=85 --expect PORTB=05 --vcd-signals "
                             "DEFAULT,PORTB --vcd " +
                             quoted(folder + "/b.vcd"));
    EXPECT_EQ(ran.status, 0) << ran.err;
    const VcdRead vcd = read_vcd(read_file(folder + "/b.vcd"));
    std::vector<std::string> portb;
    for (const VcdChange& change : vcd.signals.at("PORTB")) {
        portb.push_back(std::to_string(change.time) + ":" + change.value);
    }
    // Inputs high, then the low four outputs (latch 0) at 7, the latch 05 at
    // 14, the inputs low at 20, PB7 high at 30.
    EXPECT_EQ(portb, (std::vector<std::string>{"0:11111111", "7:11110000", "14:11110101",
                                               "20:00000101", "30:10000101"}));
}

TEST_F(UnitVcd, GtkwaveConvertsTheWholeDumpWithoutComplaint) {
    const std::string image = timer_image();
    ASSERT_EQ(unit("run " + quoted(image) +
                   " --steps 3000 --vcd-pc --vcd-signals DEFAULT,PORTA,DDRA,TDR --vcd " +
                   quoted(folder + "/t.vcd"))
                  .status,
              0);
    const std::string vcd2fst = tool_path(QUILLMOR_VCD2FST, "vcd2fst");
    const std::string fst2vcd = tool_path(QUILLMOR_FST2VCD, "fst2vcd");
    EXPECT_EQ(run_command(quoted(vcd2fst) + " " + quoted(folder + "/t.vcd") + " " +
                          quoted(folder + "/t.fst") + " >" + quoted(folder + "/conv.out") + " 2>" +
                          quoted(folder + "/conv.err")),
              0);
    EXPECT_EQ(read_file(folder + "/conv.err"), "");
    const std::string out = read_file(folder + "/conv.out");
    EXPECT_EQ(out.find("arning"), std::string::npos) << out;
    EXPECT_EQ(out.find("rror"), std::string::npos) << out;
    // Read back from GTKWave's own format, every signal changes as in ours.
    ASSERT_EQ(run_command(quoted(fst2vcd) + " " + quoted(folder + "/t.fst") + " >" +
                          quoted(folder + "/back.vcd") + " 2>/dev/null"),
              0);
    const VcdRead ours = read_vcd(read_file(folder + "/t.vcd"));
    const VcdRead back = read_vcd(read_file(folder + "/back.vcd"));
    EXPECT_EQ(back.timescale, ours.timescale);
    for (const char* name : {"PORTA", "PA0", "DDRA", "TDR", "TIR", "I", "PC"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(back.signals.count(name), 1u);
        std::vector<std::string> theirs, mine;
        // Compared without leading zeros, which a writer may leave out.
        const auto changes = [](const std::vector<VcdChange>& list) {
            std::vector<std::string> texts;
            for (const VcdChange& change : list) {
                const size_t one = change.value.find('1');
                texts.push_back(std::to_string(change.time) + ":" +
                                (one == std::string::npos ? "0" : change.value.substr(one)));
            }
            return texts;
        };
        theirs = changes(back.signals.at(name));
        mine = changes(ours.signals.at(name));
        EXPECT_EQ(theirs, mine);
    }
}

// The default dump as it is, read by Debian's sigrok-cli: every pin a
// channel, a sample for every microsecond of the run, and the edges where
// the dump has them.
TEST_F(UnitVcd, SigrokReadsTheDefaultDumpWhole) {
    const std::string image = timer_image();
    const Outcome ran =
        unit("run " + quoted(image) + " --steps 2500 --vcd " + quoted(folder + "/t.vcd"));
    ASSERT_EQ(ran.status, 0);
    EXPECT_NE(ran.out.find("CYCLES=10263 "), std::string::npos) << ran.out;
    std::vector<std::string> names;
    const std::vector<std::string> rows = sigrok_csv(folder + "/t.vcd", names);
    EXPECT_EQ(rows.size(), 10263u);
    EXPECT_EQ(names.size(), 24u);
    EXPECT_EQ(names.front(), "PA0");
    EXPECT_EQ(names.back(), "I");
    const VcdRead vcd = read_vcd(read_file(folder + "/t.vcd"));
    for (const char* pin : {"PA0", "PA1", "PA2", "TIR", "I"}) {
        SCOPED_TRACE(pin);
        const std::vector<uint64_t> times = change_times(vcd, pin);
        EXPECT_FALSE(times.empty());
        EXPECT_EQ(sigrok_edges(rows, names, pin), times);
    }
}

// A window keeps a long run's dump small: it opens at its start with the
// values the whole dump has there, and holds the whole dump's changes up to
// its end, which is the dump's last time.
TEST_F(UnitVcd, AWindowHoldsTheWholeDumpsChangesBetweenItsTimes) {
    const std::string image = timer_image();
    ASSERT_EQ(
        unit("run " + quoted(image) + " --steps 6000 --vcd " + quoted(folder + "/w.vcd")).status,
        0);
    const Outcome window =
        unit("run " + quoted(image) + " --steps 6000 --vcd-from 5ms --vcd-to 12000 --vcd " +
             quoted(folder + "/p.vcd"));
    ASSERT_EQ(window.status, 0) << window.err;
    const std::string part_text = read_file(folder + "/p.vcd");
    EXPECT_LT(part_text.size(), read_file(folder + "/w.vcd").size());
    EXPECT_NE(part_text.find("#5000\n$dumpvars\n"), std::string::npos);
    EXPECT_EQ(part_text.substr(part_text.size() - 7), "#12000\n");
    const VcdRead whole = read_vcd(read_file(folder + "/w.vcd"));
    const VcdRead part = read_vcd(part_text);
    ASSERT_EQ(part.signals.size(), whole.signals.size());
    for (const auto& [name, changes] : whole.signals) {
        SCOPED_TRACE(name);
        std::vector<std::string> expected;
        std::string at_start = changes.front().value;
        for (const VcdChange& change : changes) {
            if (change.time <= 5000) at_start = change.value;
            if (change.time > 5000 && change.time <= 12000) {
                expected.push_back(std::to_string(change.time) + ":" + change.value);
            }
        }
        expected.insert(expected.begin(), "5000:" + at_start);
        std::vector<std::string> found;
        for (const VcdChange& change : part.signals.at(name)) {
            found.push_back(std::to_string(change.time) + ":" + change.value);
        }
        EXPECT_EQ(found, expected);
    }
}

// Beside the dump, the GTKWave save file: it names the dump, groups the
// pins by port (the wires combined into the port's vector), is replaced by
// the next run while nobody changed it, and is left alone, with a warning,
// once someone did.
TEST_F(UnitVcd, ASaveFileForGtkwaveStandsBesideTheDump) {
    const std::string image = timer_image();
    const std::string run = "run " + quoted(image) + " --steps 2500 --vcd " + quoted(folder + "/t.vcd");
    const Outcome first = unit(run);
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.err, "");
    const std::string saved = read_file(folder + "/t.gtkw");
    EXPECT_NE(saved.find("\n[dumpfile] \"" + folder + "/t.vcd\"\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\n@800200\n-Port A\n@22\n#{mc68705p3.PORTA[7:0]} mc68705p3.PA7 "
                         "mc68705p3.PA6 mc68705p3.PA5 mc68705p3.PA4 mc68705p3.PA3 mc68705p3.PA2 "
                         "mc68705p3.PA1 mc68705p3.PA0\n@28\nmc68705p3.PA0\n"),
              std::string::npos)
        << saved;
    // Port B does not move: its group is closed.
    EXPECT_NE(saved.find("\n@c00200\n-Port B\n"), std::string::npos);
    EXPECT_NE(saved.find("\nmc68705p3.TIR\n"), std::string::npos);
    // A run of its own replaces it.
    ASSERT_EQ(unit("run " + quoted(image) + " --steps 500 --vcd " + quoted(folder + "/t.vcd")).status,
              0);
    EXPECT_NE(read_file(folder + "/t.gtkw"), saved);
    // Changed by the user, it stays.
    const std::string changed = read_file(folder + "/t.gtkw") + "@28\nmc68705p3.PB0\n";
    write_file(folder + "/t.gtkw", changed);
    const Outcome kept = unit(run);
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(kept.err, image + ": warning: " + folder +
                            "/t.gtkw is not the save file this tool wrote, or was changed since: "
                            "left as it is\n");
    EXPECT_EQ(read_file(folder + "/t.gtkw"), changed);
    // --gtkw names another; a dump that is no plain file gets none.
    ASSERT_EQ(unit(run + " --gtkw " + quoted(folder + "/other.gtkw")).status, 0);
    EXPECT_NE(read_file(folder + "/other.gtkw").find("-Port A"), std::string::npos);
    ASSERT_EQ(unit("run " + quoted(image) + " --steps 10 --vcd /dev/null").status, 0);
    EXPECT_EQ(run_command("test -e /dev/null.gtkw"), 1);
}

TEST_F(UnitVcd, AStimulusLineThatDoesNotReadIsNamed) {
    const std::string image = quoted(file("p.s19", image_at_100(write_port_a)));
    const std::string stimulus = file("bad.sti", "# fine\n100 PA0 1\n200 PD0 1\n");
    const Outcome ran = unit("run " + image + " --stimulus " + quoted(stimulus));
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err.rfind(stimulus + ":3: error: ", 0), 0u) << ran.err;
    const Outcome missing = unit("run " + image + " --stimulus " + quoted(folder + "/none.sti"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err,
              "quillmor-unit: cannot read " + folder + "/none.sti: No such file or directory\n");
}

}  // namespace
}  // namespace unit_test
