// The termios backend on a pseudo-terminal pair: the port opens the slave,
// the test plays the far end of the line on the master.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "serial/serial_wait.h"
#include "serial_test_support.h"

namespace {

using namespace std::string_literals;
using serial_test::text_of;

// A pty read waits at most this long per round, for a bounded number of
// rounds; the bytes are normally there at once.
constexpr int poll_round_milliseconds = 100;
constexpr int poll_rounds = 20;

class SerialTermiosTest : public serial_test::PtyTest {
  protected:
    // The slave held open by the test, as the far end's view of the settings.
    void SetUp() override {
        PtyTest::SetUp();
        if (HasFatalFailure()) return;
        slave = open(slave_path.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
    }

    termios slave_settings() const {
        termios settings{};
        EXPECT_EQ(tcgetattr(slave, &settings), 0);
        return settings;
    }

    void write_master(const std::string& bytes) const {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Polls the port until `count` events are queued or the rounds run out.
    std::vector<SerialEvent> receive(size_t count) const {
        for (int round = 0; round < poll_rounds && serial_queued_events() < count; ++round) {
            pollfd readable{serial_descriptor(), POLLIN, 0};
            poll(&readable, 1, poll_round_milliseconds);
            serial_poll();
        }
        return serial_test::take_events();
    }

    std::string read_master(size_t count) const {
        std::string bytes;
        char buffer[256];
        for (int round = 0; round < poll_rounds && bytes.size() < count; ++round) {
            pollfd readable{master, POLLIN, 0};
            if (poll(&readable, 1, poll_round_milliseconds) <= 0) continue;
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got > 0) bytes.append(buffer, static_cast<size_t>(got));
        }
        return bytes;
    }
};

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc) &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

struct RateCase {
    const char* text;
    speed_t code;
};

TEST_F(SerialTermiosTest, OpensRaw8N1AtTheSpeedAndRestoresOnClose) {
    const RateCase cases[] = {
        {"50", B50},
        {"9600", B9600},
        {"115200", B115200},
        {"4000000", B4000000},
    };
    for (const RateCase& c : cases) {
        const termios before = slave_settings();
        ASSERT_EQ(serial_open("COM1", c.text), SerialOpenResult::opened) << c.text;
        const termios line = slave_settings();
        EXPECT_EQ(cfgetospeed(&line), c.code) << c.text;
        EXPECT_EQ(cfgetispeed(&line), c.code) << c.text;
        EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t{CS8}) << c.text;
        EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u) << c.text;
        EXPECT_EQ(line.c_cflag & (CREAD | CLOCAL), tcflag_t{CREAD | CLOCAL}) << c.text;
        EXPECT_EQ(line.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR), 0u) << c.text;
        EXPECT_EQ(line.c_iflag & (IGNPAR | IGNBRK | BRKINT | ISTRIP), 0u) << c.text;
        EXPECT_EQ(line.c_iflag & (INPCK | PARMRK), tcflag_t{INPCK | PARMRK}) << c.text;
        EXPECT_EQ(line.c_oflag & OPOST, 0u) << c.text;
        EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u) << c.text;
        serial_close();
        EXPECT_TRUE(same_settings(slave_settings(), before)) << c.text;
    }
}

// Every byte value that a cooked or flow-controlled line would change.
const std::string awkward_bytes =
    "\0\x01\x03\x0A\x0D\x11\x13\x1B\x7F\x80\xFE\xFF\xFF"
    "A"s;

TEST_F(SerialTermiosTest, BytesPassUnchangedFromTheLine) {
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    write_master(awkward_bytes);
    const std::vector<SerialEvent> events = receive(awkward_bytes.size());
    EXPECT_EQ(text_of(events), awkward_bytes);
}

TEST_F(SerialTermiosTest, BytesPassUnchangedToTheLine) {
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    for (char byte : awkward_bytes) EXPECT_TRUE(serial_write_byte(static_cast<uint8_t>(byte)));
    EXPECT_EQ(read_master(awkward_bytes.size()), awkward_bytes);
}

TEST_F(SerialTermiosTest, BreaksAreTakenAndTheLineGoesOn) {
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    EXPECT_TRUE(serial_set_break(true));
    EXPECT_TRUE(serial_set_break(false));
    EXPECT_TRUE(serial_write_byte('K'));
    EXPECT_EQ(read_master(1), "K");
}

TEST_F(SerialTermiosTest, AHungUpLineGivesOneErrorAndNoDescriptor) {
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    write_master("Z");
    ASSERT_EQ(text_of(receive(1)), "Z");
    close(master);
    master = -1;
    serial_poll();
    serial_poll();
    const std::vector<SerialEvent> events = serial_test::take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].error);
    EXPECT_EQ(serial_descriptor(), -1);
    EXPECT_FALSE(serial_write_byte('A'));
}

// Ways another program holds the device; the port then stays theirs.
enum class Holder { exclusive_open, file_lock };

bool hold(int fd, Holder holder) {
    return holder == Holder::exclusive_open ? ioctl(fd, TIOCEXCL) == 0
                                            : flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void release(int fd, Holder holder) {
    if (holder == Holder::exclusive_open) {
        ioctl(fd, TIOCNXCL);
    } else {
        flock(fd, LOCK_UN);
    }
}

void expect_held_port_unavailable(int held_fd, Holder holder) {
    ASSERT_TRUE(hold(held_fd, holder));
    EXPECT_EQ(serial_open("COM1", "9600"), SerialOpenResult::unavailable);
    EXPECT_FALSE(serial_is_open());
    release(held_fd, holder);
    EXPECT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
}

TEST_F(SerialTermiosTest, APortHeldByExclusiveOpenIsUnavailable) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser's opens pass TIOCEXCL";
    expect_held_port_unavailable(slave, Holder::exclusive_open);
}

TEST_F(SerialTermiosTest, APortHeldByALockIsUnavailable) {
    expect_held_port_unavailable(slave, Holder::file_lock);
}

TEST_F(SerialTermiosTest, AnOpenPortIsHeldAgainstOtherPrograms) {
    ASSERT_EQ(serial_open("COM1", "9600"), SerialOpenResult::opened);
    const int other = open(slave_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (geteuid() != 0) {
        // TIOCEXCL; the superuser passes it and meets only the lock.
        EXPECT_LT(other, 0);
        EXPECT_EQ(errno, EBUSY);
    }
    if (other >= 0) {
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
        close(other);
    }
    serial_close();
    const int after = open(slave_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(after, 0);
    EXPECT_EQ(flock(after, LOCK_EX | LOCK_NB), 0);
    if (after >= 0) close(after);
}

struct FailureCase {
    const char* name;
    std::string device;
    const char* speed;
    SerialOpenResult result;
};

TEST_F(SerialTermiosTest, OpenFailuresAreSorted) {
    char regular_file[] = "/tmp/quillmor-serial-XXXXXX";
    const int file = mkstemp(regular_file);
    ASSERT_GE(file, 0);
    close(file);
    const FailureCase cases[] = {
        {"missing device", "/nonexistent/ttyQ0", "9600", SerialOpenResult::unavailable},
        {"regular file", regular_file, "9600", SerialOpenResult::link_error},
        {"directory", "/tmp", "9600", SerialOpenResult::link_error},
        {"bad speed", slave_path, "9601", SerialOpenResult::link_error},
    };
    for (const FailureCase& c : cases) {
        setenv("QUILLMOR_COM1", c.device.c_str(), 1);
        EXPECT_EQ(serial_open("COM1", c.speed), c.result) << c.name;
        EXPECT_FALSE(serial_is_open()) << c.name;
    }
    unlink(regular_file);
}

// The far end takes nothing (the master is never read): a write waits for
// room until the give-up check says so, then fails at once, and the close
// drops what the driver holds instead of waiting for it.
std::chrono::steady_clock::time_point give_up_at;
bool past_give_up_time() {
    return std::chrono::steady_clock::now() >= give_up_at;
}

TEST_F(SerialTermiosTest, AWriteToALineThatTakesNothingGivesUpWhenAsked) {
    ASSERT_EQ(serial_open("COM1", "115200"), SerialOpenResult::opened);
    const auto start = std::chrono::steady_clock::now();
    give_up_at = start + std::chrono::milliseconds(200);
    serial_set_write_give_up(past_give_up_time);
    bool given_up = false;
    for (int k = 0; k < 1 << 20 && !given_up; ++k) given_up = !serial_write_byte('x');
    const auto ended = std::chrono::steady_clock::now();
    serial_set_write_give_up(nullptr);
    serial_close();
    const auto closed = std::chrono::steady_clock::now();
    EXPECT_TRUE(given_up);
    const auto ms = [](auto span) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    };
    std::printf("the write gave up %lld ms after it was asked, the close took %lld ms\n",
                static_cast<long long>(ms(ended - give_up_at)),
                static_cast<long long>(ms(closed - ended)));
    EXPECT_LT(ended - give_up_at, std::chrono::seconds(1));
    EXPECT_LT(closed - ended, std::chrono::seconds(1));
}

}  // namespace
