// Runs a piece of a test as an ordinary user, in a forked child: the tests
// often run as root, who passes every permission check.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// The user and group the child becomes when the tests run as root.
constexpr uid_t ordinary_uid = 65534;
constexpr gid_t ordinary_gid = 65534;

struct OrdinaryUserRun {
    bool ran = false;          // the body ran and the child ended normally
    bool unavailable = false;  // the child could not become an ordinary user
    std::string report;        // what the body returned, or what went wrong
};

// Runs `body` in a child process as an ordinary user and returns its text.
// As root the child drops to ordinary_uid and ordinary_gid, with
// `extra_group` (when not 0) as its one supplementary group; as any other
// user it runs as that user.
inline OrdinaryUserRun run_as_ordinary_user(const std::function<std::string()>& body,
                                            gid_t extra_group = 0) {
    OrdinaryUserRun result;
    int channel[2];
    if (pipe(channel) != 0) {
        result.report = "no pipe to the child";
        return result;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        result.report = "fork failed";
        return result;
    }
    if (child == 0) {
        close(channel[0]);
        std::string report;
        int status = 0;
        if (geteuid() == 0) {  // setgroups before the ids, while it is still allowed
            const gid_t groups[] = {extra_group};
            if (setgroups(extra_group != 0 ? 1 : 0, groups) != 0 ||
                setresgid(ordinary_gid, ordinary_gid, ordinary_gid) != 0 ||
                setresuid(ordinary_uid, ordinary_uid, ordinary_uid) != 0) {
                report = "the child could not change to uid and gid 65534";
                status = 77;
            }
        }
        if (status == 0) report = body();
        size_t sent = 0;
        while (sent < report.size()) {
            const ssize_t n = write(channel[1], report.data() + sent, report.size() - sent);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(channel[1]);
        _exit(status);
    }
    close(channel[1]);
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0) {
        result.report.append(buffer, static_cast<size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.unavailable = WIFEXITED(status) && WEXITSTATUS(status) == 77;
    if (!WIFEXITED(status)) result.report = "the child did not end normally";
    return result;
}
