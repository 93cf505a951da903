// QUILLMOR_COM1=sim:FILE: the simulated unit's runs get the stimulus file,
// its time 0 at the start of each run and its times at the unit's 1 MHz
// instruction clock; a file the unit cannot use keeps the port closed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/main_menu.h"
#include "chip/chip.h"
#include "platform/screen.h"
#include "serial/serial_sim.h"
#include "target_session.h"
#include "unit/unit.h"

namespace {

// Counts turns of 20 cycles (26 when the high byte goes up) until PA0 is
// low, then stays at DONE.
const char waiting_program[] =
    "PORTA   EQU  $00\r\n"
    "LO      EQU  $20\r\n"
    "HI      EQU  $21\r\n"
    "        ORG  $80\r\n"
    "START   CLR  <LO\r\n"
    "        CLR  <HI\r\n"
    "WAIT    INC  <LO\r\n"
    "        BNE  SAME\r\n"
    "        INC  <HI\r\n"
    "SAME    BRSET 0,PORTA,WAIT\r\n"
    "DONE    BRA  DONE\r\n"
    "        ORG  $7FE\r\n"
    "        FDB  START\r\n"
    "        END\r\n";

// PA0 falls 100 ms into the run: at cycle 100000. The BRSET of turn k
// begins at cycle 12 + 20k - 10 + 6 x (k / 256), and the first to begin at
// or after 100000, and so see PA0 low, is that of turn 4995 (at 100016).
constexpr int turns_until_the_edge = 4995;

int turns_counted() {
    const sim::Cpu& cpu = serial_sim_unit().cpu;
    return cpu.memory[0x20] | cpu.memory[0x21] << 8;
}

struct ComSetting {
    explicit ComSetting(const std::string& value) { setenv("QUILLMOR_COM1", value.c_str(), 1); }
    ~ComSetting() { unsetenv("QUILLMOR_COM1"); }
};

TEST(StimulusSession, ExecRunsTheProgramWithTheStimulusTimedFromTheRunsStart) {
    SessionDir dir;
    dir.write_file("STIM.TXT", "# PA0 falls 100 ms after the start\r\n100ms PA0 0\r\n");
    const ComSetting com("sim:" + dir.host_path("STIM.TXT"));
    run_session(load_and_assemble(dir, waiting_program).type("X").pause(10000));
    ASSERT_TRUE(screen_shows("RUNNING FROM 080")) << screen_dump();
    EXPECT_EQ(turns_counted(), turns_until_the_edge);
    EXPECT_EQ(serial_sim_unit().cpu.pc, 0x08D);  // DONE
    EXPECT_EQ(sim::cpu_pin_levels(serial_sim_unit().cpu, 0), 0xFE);
}

// A second V R starts the stimulus again from its first line, with PA0
// high again until the stimulus takes it low.
TEST(StimulusSession, EachRunStartsTheStimulusAgain) {
    SessionDir dir;
    dir.write_file("STIM.TXT", "100ms PA0 0\n");
    const ComSetting com("sim:" + dir.host_path("STIM.TXT"));
    Keys keys = load_and_assemble(dir, waiting_program).type("X").pause(10000);
    keys.key(ctrl_b_key).pause(answer_wait_ms);
    // LO back to 0, PC to START, and V R.
    keys.type("M020").enter().pause(200).type("00").enter().pause(200).escape().pause(200);
    keys.type("RP080").enter().pause(200).type("VR").pause(3000);
    run_session(keys);
    EXPECT_GT(last_row_starting("RUNNING FROM 080"), last_row_starting("[P]=")) << screen_dump();
    EXPECT_EQ(turns_counted(), turns_until_the_edge) << screen_dump();
}

// Plain `sim`: no stimulus, PA0 stays high and the program keeps waiting.
TEST(StimulusSession, PlainSimRunsWithTheInputsHigh) {
    SessionDir dir;
    const ComSetting com("sim");
    run_session(load_and_assemble(dir, waiting_program).type("X").pause(10000));
    ASSERT_TRUE(screen_shows("RUNNING FROM 080")) << screen_dump();
    EXPECT_GT(turns_counted(), turns_until_the_edge);
    EXPECT_NE(serial_sim_unit().cpu.pc, 0x08D);
}

TEST(StimulusSession, AFileTheUnitCannotUseKeepsThePortClosed) {
    struct Case {
        const char* file;  // written unless empty
        const char* message;
    };
    const Case cases[] = {
        {"", " UNAVAILABLE COM1 UNIT"},
        {"100 PA0 0\n200 PZ9 1\n", " SERIAL LINK ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SessionDir dir;
        if (c.file[0] != '\0') dir.write_file("STIM.TXT", c.file);
        const ComSetting com("sim:" + dir.host_path("STIM.TXT"));
        run_session(Keys{}.type("T").pause(answer_wait_ms));
        const int message = last_row_equal(c.message);
        EXPECT_GT(message, 0) << screen_dump();
        EXPECT_EQ(screen_row_trimmed(message + 1), title_line);
        EXPECT_EQ(error_beep_count(), 1);
    }
}

// Whether TARGET with `stimulus` shows " UNAVAILABLE COM1 UNIT" at once,
// in a child that the alarm ends if the open hangs.
[[noreturn]] void unavailable_at_once(const std::string& stimulus) {
    alarm(5);
    const ComSetting com("sim:" + stimulus);
    run_session(Keys{}.type("T").pause(answer_wait_ms));
    const int message = last_row_equal(" UNAVAILABLE COM1 UNIT");
    _exit(message > 0 && error_beep_count() == 1 ? 0 : 1);
}

// A stimulus that is no regular file (a FIFO that no writer opens would
// hold the open for ever, a device such as /dev/zero the read), or one over
// the 64 MiB bound, is no unit there: the port is not opened, at once.
TEST(StimulusSession, AStimulusThatIsNoRegularFileOrTooLargeIsUnavailableAtOnce) {
    SessionDir dir;
    const std::string fifo = dir.host_path("STIM.FIFO");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.host_path("HUGE.TXT");
    dir.write_file("HUGE.TXT", "");
    ASSERT_EQ(truncate(huge.c_str(), (off_t{64} << 20) + 1), 0);
    for (const std::string& stimulus : {fifo, std::string("/dev/zero"), dir.host_path(""), huge}) {
        SCOPED_TRACE(stimulus);
        EXPECT_EXIT(unavailable_at_once(stimulus), testing::ExitedWithCode(0), "");
    }
}

}  // namespace
