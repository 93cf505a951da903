// What `quillmor --check` says of a serial device, on a pseudo-terminal:
// free, held by another program's lock or open descriptor, and the
// simulated unit; the device itself is never opened by the check.
#include "serial/serial_check.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "serial_test_support.h"

namespace {

class SerialCheckTest : public serial_test::PtyTest {
  protected:

    // A child that opens the device (and locks it when `lock`), then waits
    // to be ended; its pid. The pipe tells when it holds the device.
    pid_t start_holder(bool lock) const {
        int ready[2];
        if (pipe(ready) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            const int fd = open(slave_path.c_str(), O_RDWR | O_NOCTTY);
            if (fd >= 0 && lock) flock(fd, LOCK_EX);
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(1);
            pause();
            _exit(0);
        }
        char byte = 0;
        if (read(ready[0], &byte, 1) != 1) byte = 0;
        close(ready[0]);
        close(ready[1]);
        return child;
    }

    static void stop(pid_t child) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
};

TEST_F(SerialCheckTest, AFreeDeviceIsUsable) {
    const SerialCheck check = serial_check("COM1");
    EXPECT_TRUE(check.usable) << check.found;
    EXPECT_EQ(check.what, "COM1 (" + slave_path + ")");
    EXPECT_EQ(check.found.rfind("present, readable and writable by you, held by no other program", 0),
              0u)
        << check.found;
    EXPECT_EQ(check.advice, "");
}

TEST_F(SerialCheckTest, AnotherProgramsLockOrOpenDescriptorIsNamed) {
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "locked" : "open");
        const pid_t child = start_holder(lock);
        ASSERT_GT(child, 0);
        const SerialCheck check = serial_check("COM1");
        stop(child);
        EXPECT_FALSE(check.usable);
        const std::string holder = lock ? "a lock of process " + std::to_string(child)
                                        : "process " + std::to_string(child);
        EXPECT_EQ(check.found.rfind("present, but held by another program: " + holder, 0), 0u)
            << check.found;
        EXPECT_FALSE(check.advice.empty());
    }
}

TEST_F(SerialCheckTest, TheSimulatedUnitAndItsStimulus) {
    setenv("QUILLMOR_COM2", "sim", 1);
    EXPECT_TRUE(serial_check("COM2").usable);
    EXPECT_EQ(serial_check("COM2").what, "COM2 (the simulated unit)");
    setenv("QUILLMOR_COM2", "sim:/no/such/stimulus", 1);
    const SerialCheck check = serial_check("COM2");
    EXPECT_FALSE(check.usable);
    EXPECT_NE(check.found.find("its stimulus file /no/such/stimulus cannot be read"),
              std::string::npos)
        << check.found;
    EXPECT_FALSE(serial_port_configured("COM3"));
    EXPECT_TRUE(serial_port_configured("COM2"));
}

}  // namespace
