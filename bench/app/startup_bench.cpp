// Start-up to the first drawn screen on a pseudo-terminal of 80 x 25:
// build/quillmor against `nano FILE` (the system's nano in its default
// configuration), interleaved, with medians. A screen counts as drawn at the
// last byte written before the program falls quiet; then its peak memory
// (VmHWM) and the shared objects it has mapped are read, and it is sent its
// quit key.
//   build/startup_bench [ROUNDS] [--callgrind]
// With --callgrind each program runs once under callgrind instead, and the
// host instructions to its drawn screen and back out are reported.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef QUILLMOR_PROGRAM
#define QUILLMOR_PROGRAM "build/quillmor"
#endif

namespace {

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::string quit_keys;
};

struct Start {
    double seconds = 0;          // to the last byte of the first screen
    long peak_kb = 0;            // VmHWM then
    size_t libraries = 0;        // shared objects mapped then
    std::string cups_libraries;  // those of CUPS among them
    bool ok = false;
};

using Clock = std::chrono::steady_clock;

long peak_kb_of(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

std::set<std::string> libraries_of(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> found;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos) found.insert(path);
    }
    return found;
}

// Runs the program on a fresh 80 x 25 pty in `dir`; `quiet_ms` of silence
// after output has begun ends the first screen.
Start start_once(const Program& program, const std::string& dir, int quiet_ms,
                 const std::vector<std::string>& prefix) {
    Start result;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const Clock::time_point begin = Clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return result;
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        setenv("QUILLMOR_DRIVE_A", dir.c_str(), 1);
        std::vector<std::string> words = prefix;
        words.insert(words.end(), program.argv.begin(), program.argv.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Clock::time_point last = begin;
    bool any = false;
    char buffer[65536];
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        const int ready = poll(&fd, 1, any ? quiet_ms : 20000);
        if (ready <= 0) break;
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;
        last = Clock::now();
        any = true;
    }
    result.seconds = std::chrono::duration<double>(last - begin).count();
    result.peak_kb = peak_kb_of(pid);
    const std::set<std::string> libraries = libraries_of(pid);
    result.libraries = libraries.size();
    for (const std::string& l : libraries) {
        if (l.find("cups") != std::string::npos) result.cups_libraries += " " + l;
    }
    if (write(master, program.quit_keys.data(), program.quit_keys.size()) < 0) {
        kill(pid, SIGTERM);
    }
    // Drain until the program has gone, so that it never blocks on output.
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 5000) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        if (read(master, buffer, sizeof buffer) <= 0) break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    result.ok = any;
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Host instructions of one start under callgrind, from its summary line.
long long instructions_of(const Program& program, const std::string& dir) {
    const std::string out = dir + "/callgrind.out";
    start_once(program, dir, 3000, {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out});
    std::ifstream file(out);
    std::string line;
    long long total = 0;
    while (std::getline(file, line)) {
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) {
            total = std::atoll(line.c_str() + line.find(':') + 1);
        }
    }
    std::remove(out.c_str());
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    bool callgrind = false;
    for (int k = 1; k < argc; ++k) {
        const std::string word = argv[k];
        if (word == "--callgrind") {
            callgrind = true;
        } else {
            rounds = std::atoi(argv[k]);
        }
    }
    char folder[] = "/tmp/startup-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    const std::string dir = folder;
    // The same small source for both.
    std::ofstream(dir + "/FILE.SRC") << "        ORG  $80\r\nSTART   BRA  START\r\n        END\r\n";
    const char* own = std::getenv("QUILLMOR");
    const std::vector<Program> programs = {
        {"quillmor", {own != nullptr ? own : QUILLMOR_PROGRAM}, "Q"},
        {"nano FILE", {"nano", dir + "/FILE.SRC"}, "\x18"},
    };
    if (callgrind) {
        for (const Program& p : programs) {
            std::printf("%-10s %lld instructions to the drawn screen and out\n", p.name.c_str(),
                        instructions_of(p, dir));
        }
    } else {
        std::vector<std::vector<Start>> starts(programs.size());
        for (int r = 0; r < rounds; ++r) {
            for (size_t i = 0; i < programs.size(); ++i) {
                starts[i].push_back(start_once(programs[i], dir, 300, {}));
            }
        }
        std::vector<double> medians;
        for (size_t i = 0; i < programs.size(); ++i) {
            std::vector<double> seconds, peaks;
            for (const Start& s : starts[i]) {
                if (!s.ok) std::printf("%s: a start drew nothing\n", programs[i].name.c_str());
                seconds.push_back(s.seconds);
                peaks.push_back(static_cast<double>(s.peak_kb));
            }
            medians.push_back(median(seconds));
            const Start& last = starts[i].back();
            std::printf(
                "%-10s start %.2f ms (median of %d), peak %.0f kB, %zu shared objects%s%s\n",
                programs[i].name.c_str(), medians[i] * 1e3, rounds, median(peaks), last.libraries,
                last.cups_libraries.empty() ? "" : ", of CUPS:", last.cups_libraries.c_str());
        }
        std::printf("quillmor / nano: %.2f\n", medians[0] / medians[1]);
    }
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
