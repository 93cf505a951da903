// PRINT ASM on real CUPS queues: a private scheduler started by the test in
// a temporary directory (never the system's), with raw queues that send each
// job to a TCP listener of the test.
#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "core/text_store.h"
#include "platform/screen.h"
#include "platform/termination.h"
#include "printer/printer.h"
#include "printer/printer_limits.h"
#include "print_support.h"
#include "session.h"

extern char** environ;

namespace {

constexpr const char* cupsd_program = "/usr/sbin/cupsd";
constexpr int start_timeout_ms = 15000;
constexpr int job_timeout_ms = 30000;
constexpr int start_poll_ms = 50;
// Send-Document requests above this size are refused; the listings of the
// other tests are far smaller.
constexpr int max_request_size = 32768;

std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_whole_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class PrintCups : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "cupsd needs root to run a private scheduler";
        if (access(cupsd_program, X_OK) != 0) {
            GTEST_SKIP() << cupsd_program << " is missing (Debian package cups)";
        }
        char pattern[] = "/tmp/quillmor-cups-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The backends run as the lp user: they must reach the spool files.
        chmod(dir_.c_str(), 0755);
        for (const char* sub : {"spool", "cache", "state", "tmp"}) {
            ASSERT_EQ(mkdir((dir_ + "/" + sub).c_str(), 0755), 0) << sub;
        }
        write_configuration();
        setenv("CUPS_SERVER", socket_path().c_str(), 1);
        setenv("CUPS_SERVERROOT", dir_.c_str(), 1);  // no client.conf or lpoptions of the host
        unsetenv("LPDEST");
        unsetenv("PRINTER");
        cupsSetServer(nullptr);  // libcups reads CUPS_SERVER again
        start_scheduler();
        open_listener();
    }

    void TearDown() override {
        if (cupsd_pid_ > 0) {
            kill(cupsd_pid_, SIGTERM);
            waitpid(cupsd_pid_, nullptr, 0);
        }
        if (listener_ >= 0) close(listener_);
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
        unsetenv("CUPS_SERVER");
        unsetenv("CUPS_SERVERROOT");
        cupsSetServer(nullptr);
    }

    std::string socket_path() const { return dir_ + "/cups.sock"; }

    void write_configuration() {
        write_whole_file(dir_ + "/cupsd.conf",
                         "Listen " + socket_path() +
                             "\n"
                             "Browsing No\nBrowseLocalProtocols none\nDefaultShared No\n"
                             "WebInterface No\nLogLevel info\n"
                             "MaxRequestSize " +
                             std::to_string(max_request_size) +
                             "\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
                             "    Allow all\n  </Limit>\n</Policy>\n");
        write_whole_file(dir_ + "/cups-files.conf",
                         "ServerRoot " + dir_ + "\nCacheDir " + dir_ + "/cache\nStateDir " + dir_ +
                             "/state\nRequestRoot " + dir_ + "/spool\nTempDir " + dir_ +
                             "/tmp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                             "ErrorLog " +
                             dir_ + "/error_log\nAccessLog " + dir_ + "/access_log\nPageLog " +
                             dir_ + "/page_log\nPrintcap " + dir_ + "/printcap\n");
    }

    void start_scheduler() {
        const std::string conf = dir_ + "/cupsd.conf";
        const std::string files = dir_ + "/cups-files.conf";
        const std::string out = dir_ + "/cupsd.out";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<std::string> words = {"cupsd", "-f", "-c", conf, "-s", files};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const int spawned =
            posix_spawn(&cupsd_pid_, cupsd_program, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0) << strerror(spawned);
        // The scheduler is up once its socket takes connections.
        for (int waited = 0; waited < start_timeout_ms; waited += start_poll_ms) {
            if (scheduler_answers()) return;
            if (waitpid(cupsd_pid_, nullptr, WNOHANG) == cupsd_pid_) {
                cupsd_pid_ = 0;
                break;
            }
            poll(nullptr, 0, start_poll_ms);
        }
        FAIL() << "cupsd did not start:\n"
               << read_whole_file(out) << read_whole_file(dir_ + "/error_log");
    }

    bool scheduler_answers() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path().c_str());
        const bool answered =
            connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return answered;
    }

    void open_listener() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(listener_, 4), 0);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }

    // Runs a CUPS command with the scheduler's environment; its exit status.
    int run(const std::string& command) const {
        return std::system((command + " >>" + dir_ + "/commands.out 2>&1").c_str());
    }

    void add_queue(const std::string& name) const {
        ASSERT_EQ(run("lpadmin -p " + name + " -E -v socket://127.0.0.1:" + std::to_string(port_) +
                      " -m raw"),
                  0)
            << read_whole_file(dir_ + "/commands.out");
    }

    // The bytes of the next job the queues send, up to the end of its
    // connection; empty when none comes within the job timeout.
    std::string receive_job() const {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, job_timeout_ms) != 1) return std::string();
        const int connection = accept(listener_, nullptr, nullptr);
        std::string bytes;
        char buffer[4096];
        for (;;) {
            pollfd reading{connection, POLLIN, 0};
            if (poll(&reading, 1, job_timeout_ms) != 1) break;
            const ssize_t got = read(connection, buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        close(connection);
        return bytes;
    }

    // Whether a queue has connected without being taken: a job on its way.
    bool connection_waiting() const {
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) return false;
        close(connection);
        return true;
    }

    // The states of the queue's jobs, in any state, oldest first.
    static std::vector<ipp_jstate_t> job_states(const std::string& queue) {
        cups_job_t* jobs = nullptr;
        const int count =
            cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
        std::vector<ipp_jstate_t> states;
        for (int k = 0; k < count; ++k) states.push_back(jobs[k].state);
        cupsFreeJobs(count, jobs);
        return states;
    }

    std::string dir_;
    pid_t cupsd_pid_ = 0;
    int listener_ = -1;
    int port_ = 0;
};

// Loads and assembles TEST.SRC and prints with `print_keys` after P.
void print_with_keys(const std::string& print_keys) {
    SessionDir dir;
    dir.write_file("TEST.SRC", print_test_program);
    run_session(load_and_assemble().type("P").type(print_keys));
}

TEST_F(PrintCups, RawJobsCarryTheListingByteForByte) {
    add_queue("QUILLMOR_TEST");
    ASSERT_EQ(run("lpadmin -d QUILLMOR_TEST"), 0);
    struct Case {
        const char* setting;  // nullptr: unset, the default destination
        const char* keys;
        size_t first_line;
        size_t last_line;
    };
    const Case cases[] = {
        {"cups:QUILLMOR_TEST", "C", 0, 8},
        {nullptr, "C", 0, 8},
        {"", "LNEXT\rLOOP\r", 2, 4},
    };
    for (const Case& c : cases) {
        PrinterVariable printer("LPT1", c.setting);
        print_with_keys(c.keys);
        const char* shown = c.setting == nullptr ? "unset" : c.setting;
        EXPECT_GT(last_row_equal(" TEST.ASM PRINTED"), 0) << shown << "\n" << screen_dump();
        EXPECT_EQ(error_beep_count(), 0) << shown;
        EXPECT_EQ(receive_job(), listing_lines(c.first_line, c.last_line)) << shown;
    }
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "QUILLMOR_TEST", 0, CUPS_WHICHJOBS_ALL);
    ASSERT_EQ(count, 3);
    for (int k = 0; k < count; ++k) {
        EXPECT_STREQ(jobs[k].title, "TEST.ASM");
        EXPECT_STREQ(jobs[k].format, CUPS_FORMAT_RAW);
    }
    cupsFreeJobs(count, jobs);
}

TEST_F(PrintCups, StoppedRejectingOrMissingQueuesAreErrors) {
    struct Case {
        const char* queue;
        bool added;
        const char* command;  // run on the queue after adding it, or ""
        bool prints;
    };
    const Case cases[] = {
        {"READY", true, "", true},  // the scheduler answers this process
        {"STOPPED", true, "cupsdisable", false},
        {"REJECTING", true, "cupsreject", false},
        {"MISSING", false, "", false},
    };
    for (const Case& c : cases) {
        if (c.added) add_queue(c.queue);
        if (c.command[0] != '\0') {
            ASSERT_EQ(run(std::string(c.command) + " " + c.queue), 0) << c.command;
        }
        PrinterVariable printer("LPT1", (std::string("cups:") + c.queue).c_str());
        print_with_keys("C");
        if (c.prints) {
            EXPECT_GT(last_row_equal(" TEST.ASM PRINTED"), 0) << c.queue << "\n" << screen_dump();
            EXPECT_EQ(receive_job(), listing_lines(0, 8)) << c.queue;
            continue;
        }
        EXPECT_GT(last_row_equal(" ERROR ON LPT1"), 0) << c.queue << "\n" << screen_dump();
        EXPECT_EQ(last_row_equal(" TEST.ASM PRINTED"), 0) << c.queue;
        EXPECT_EQ(error_beep_count(), 1) << c.queue;
        EXPECT_TRUE(job_states(c.queue).empty()) << c.queue;
        EXPECT_FALSE(connection_waiting()) << c.queue;
    }
}

// libcups under another file name for the object's lifetime.
struct CupsLibraryName {
    explicit CupsLibraryName(const char* name) { printer_set_cups_library_name(name); }
    ~CupsLibraryName() { printer_set_cups_library_name(printer_cups_library_name); }
};

TEST_F(PrintCups, WithoutLibcupsAQueueIsAnErrorUntilItIsInstalled) {
    add_queue("QUILLMOR_TEST");
    PrinterVariable printer("LPT1", "cups:QUILLMOR_TEST");
    {
        CupsLibraryName missing("libcups-not-installed.so.2");
        EXPECT_FALSE(printer_cups_installed());
        print_with_keys("C");
        EXPECT_GT(last_row_equal(" ERROR ON LPT1"), 0) << screen_dump();
        EXPECT_EQ(last_row_equal(" TEST.ASM PRINTED"), 0);
        EXPECT_EQ(error_beep_count(), 1);
        EXPECT_TRUE(job_states("QUILLMOR_TEST").empty());
    }
    // The library is looked for again at the next print.
    EXPECT_TRUE(printer_cups_installed());
    print_with_keys("C");
    EXPECT_GT(last_row_equal(" TEST.ASM PRINTED"), 0) << screen_dump();
    EXPECT_EQ(receive_job(), listing_lines(0, 8));
}

TEST_F(PrintCups, ARefusedJobIsCancelled) {
    add_queue("QUILLMOR_TEST");
    // A listing larger than the scheduler takes in one request.
    std::string source;
    for (int k = 0; k < 4000; ++k) source += "*\r\n";
    source += "        END\r\n";
    SessionDir dir;
    dir.write_file("BIG.SRC", source);
    PrinterVariable printer("LPT1", "cups:QUILLMOR_TEST");
    run_session(Keys{}.type("LBIG").enter().type("APC"));
    ASSERT_GT(listing_buffer.length, static_cast<uint32_t>(max_request_size));
    EXPECT_GT(last_row_equal(" ERROR ON LPT1"), 0) << screen_dump();
    EXPECT_EQ(last_row_equal(" BIG.ASM PRINTED"), 0);
    EXPECT_EQ(error_beep_count(), 1);
    EXPECT_EQ(job_states("QUILLMOR_TEST"), std::vector<ipp_jstate_t>{IPP_JSTATE_CANCELED});
    EXPECT_FALSE(connection_waiting());
}

// A print server that takes the connection and never answers: a listener
// that is never accepted from (the system completes the connection).
class SilentServer {
  public:
    SilentServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 16);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        server_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~SilentServer() { close(listener_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    const std::string& server() const { return server_; }

  private:
    int listener_ = -1;
    std::string server_;
};

TEST(PrintCupsServer, AServerThatNeverAnswersIsAnErrorWithinSeconds) {
    // Far below the minutes libcups waits by itself, far above the limits.
    constexpr int watchdog_seconds = 60;
    const char* const settings[] = {nullptr, "cups:QUILLMOR_TEST"};
    for (const char* setting : settings) {
        SilentServer server;
        PrinterVariable printer("LPT1", setting);
        const std::string where = server.server();
        const int status = status_within(watchdog_seconds, [where] {
            setenv("CUPS_SERVER", where.c_str(), 1);
            cupsSetServer(nullptr);
            SessionDir dir;
            dir.write_file("TEST.SRC", print_test_program);
            run_session(load_and_assemble().type("PC"));
            return last_row_equal(" ERROR ON LPT1") > 0 && error_beep_count() == 1 ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << (setting ? setting : "unset") << ": -1 is a print that hung";
    }
}

// A scheduler that never answers holds a wait of the print; the print's
// overall limit and a terminating signal each end it long before the
// request's own limit of seconds. libcups's own wait of up to one second
// for the scheduler's "100 Continue" cannot be shortened: the bound here
// allows for it.
TEST(PrintCupsServer, TheOverallLimitAndASignalEndAWaitOnTheServer) {
    constexpr int watchdog_seconds = 60;
    struct Case {
        const char* name;
        bool signal;  // else a short overall limit
    };
    const Case cases[] = {{"the overall limit", false}, {"a signal", true}};
    for (const Case& c : cases) {
        SilentServer server;
        PrinterVariable printer("LPT1", "cups:QUILLMOR_TEST");
        const std::string where = server.server();
        const bool by_signal = c.signal;
        const int status = status_within(watchdog_seconds, [where, by_signal] {
            setenv("CUPS_SERVER", where.c_str(), 1);
            cupsSetServer(nullptr);
            termination_watch();
            if (!by_signal) printer_set_overall_limit(200, 0);
            std::thread signaller([by_signal] {
                poll(nullptr, 0, 200);
                if (by_signal) kill(getpid(), SIGTERM);
            });
            const auto start = std::chrono::steady_clock::now();
            const bool ready = printer_ready("LPT1");
            const auto took = std::chrono::steady_clock::now() - start;
            signaller.join();
            std::printf("the wait on the server ended after %lld ms, 200 ms after it %s\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::milliseconds>(took).count()),
                        by_signal ? "the signal" : "the limit");
            std::fflush(stdout);
            if (took > std::chrono::milliseconds(2200)) return 3;
            return ready ? 2 : 0;
        });
        EXPECT_EQ(status, 0) << c.name << ": 3 is a wait that outlived it by over 2 s";
    }
}

}  // namespace

namespace {

// What `quillmor --check` and the line after the run say of a CUPS printer:
// no default destination, a queue that is idle and accepting, one that
// rejects jobs or is stopped, and a named queue that is not there.
TEST_F(PrintCups, TheReportSaysWhatTheSchedulerHas) {
    {
        const PrinterReport report = printer_report("LPT1");
        EXPECT_FALSE(report.usable);
        EXPECT_EQ(report.what, "LPT1 (the CUPS default destination)");
        EXPECT_EQ(report.found, "no default CUPS destination");
        EXPECT_NE(report.advice.find("lpoptions -d QUEUE"), std::string::npos) << report.advice;
    }
    add_queue("QUILLMOR_TEST");
    ASSERT_EQ(run("lpadmin -d QUILLMOR_TEST"), 0);
    struct Case {
        const char* command;  // run before the report; nullptr: none
        const char* setting;  // QUILLMOR_LPT1; nullptr: unset
        bool usable;
        const char* found;
        const char* advice;
    };
    const Case cases[] = {
        {nullptr, nullptr, true, "CUPS queue QUILLMOR_TEST: idle, accepting jobs", ""},
        {nullptr, "cups:QUILLMOR_TEST", true, "CUPS queue QUILLMOR_TEST: idle, accepting jobs", ""},
        {nullptr, "cups:NO_SUCH_QUEUE", false, "no CUPS queue NO_SUCH_QUEUE",
         "lpstat -p lists the queues"},
        {"cupsreject QUILLMOR_TEST", nullptr, false,
         "CUPS queue QUILLMOR_TEST: idle, not accepting jobs", "cupsaccept QUILLMOR_TEST"},
        {"cupsaccept QUILLMOR_TEST && cupsdisable QUILLMOR_TEST", nullptr, false,
         "CUPS queue QUILLMOR_TEST: stopped, accepting jobs", "cupsenable QUILLMOR_TEST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        if (c.command != nullptr) {
            ASSERT_EQ(run(c.command), 0);
        }
        PrinterVariable printer("LPT1", c.setting);
        const PrinterReport report = printer_report("LPT1");
        EXPECT_EQ(report.usable, c.usable);
        EXPECT_EQ(report.found, c.found);
        EXPECT_EQ(report.advice, c.advice);
    }
}

}  // namespace
