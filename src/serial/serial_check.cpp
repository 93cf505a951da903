#include "serial/serial_check.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "serial/serial_port.h"

namespace {

constexpr std::string_view sim_prefix = "sim:";

std::string variable_of(std::string_view port_name) {
    std::string variable = "QUILLMOR_";
    for (char c : port_name) variable += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return variable;
}

// "crw-rw---- root dialout": the mode, owner and group as ls shows them.
std::string mode_words(const struct stat& info) {
    std::string mode = S_ISCHR(info.st_mode) ? "c" : S_ISREG(info.st_mode) ? "-" : "?";
    const char* letters = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) mode += (info.st_mode & (0400 >> bit)) ? letters[bit] : '-';
    const passwd* owner = getpwuid(info.st_uid);
    const group* device_group = getgrgid(info.st_gid);
    mode += " " + (owner != nullptr ? std::string(owner->pw_name) : std::to_string(info.st_uid));
    mode += " " + (device_group != nullptr ? std::string(device_group->gr_name)
                                           : std::to_string(info.st_gid));
    return mode;
}

bool in_current_groups(gid_t wanted) {
    if (getegid() == wanted) return true;
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? static_cast<size_t>(count) : 0);
    if (count > 0 && getgroups(count, groups.data()) != count) return false;
    for (gid_t id : groups) {
        if (id == wanted) return true;
    }
    return false;
}

// Whether the group database lists this user in the group (a membership
// that a new login would give).
bool listed_in_group(gid_t wanted) {
    const passwd* user = getpwuid(geteuid());
    const group* device_group = getgrgid(wanted);
    if (user == nullptr || device_group == nullptr) return false;
    if (user->pw_gid == wanted) return true;
    for (char** member = device_group->gr_mem; *member != nullptr; ++member) {
        if (std::strcmp(*member, user->pw_name) == 0) return true;
    }
    return false;
}

std::string access_advice(const struct stat& info) {
    const group* device_group = getgrgid(info.st_gid);
    if (device_group == nullptr || info.st_gid == 0 || (info.st_mode & 0060) != 0060) {
        return "ask the administrator for access to the device";
    }
    const std::string name = device_group->gr_name;
    if (in_current_groups(info.st_gid)) return "the group " + name + " may not read and write it";
    if (listed_in_group(info.st_gid)) {
        return "you are in the group " + name + ", but this login is not yet: log in again";
    }
    const passwd* user = getpwuid(geteuid());
    const std::string user_name = user != nullptr ? user->pw_name : "$USER";
    return "join the group " + name + ": sudo usermod -aG " + name + " " + user_name +
           ", then log in again";
}

// A lock on the device's inode in /proc/locks, by its process.
std::string lock_holder(const struct stat& info) {
    std::ifstream locks("/proc/locks");
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino));
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, advisory, mode, pid, where;
        words >> number >> kind >> advisory >> mode >> pid >> where;
        if (where == wanted && pid != std::to_string(getpid())) return "a lock of process " + pid;
    }
    return "";
}

bool process_alive(long pid) {
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// A UUCP lock file of a live process for the device's last path component.
std::string uucp_holder(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    for (const char* directory : {"/run/lock/", "/var/lock/"}) {
        const std::string lock_path = std::string(directory) + "LCK.." + name;
        std::ifstream lock(lock_path);
        long pid = 0;
        if (lock >> pid && process_alive(pid)) {
            return "the UUCP lock " + lock_path + " of process " + std::to_string(pid);
        }
    }
    return "";
}

// Another process with the device open, among those this user may look at.
std::string open_holder(const struct stat& info) {
    DIR* processes = opendir("/proc");
    if (processes == nullptr) return "";
    std::string holder;
    const std::string self = std::to_string(getpid());
    while (const dirent* entry = readdir(processes)) {
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
        const std::string fd_directory = "/proc/" + pid + "/fd";
        DIR* descriptors = opendir(fd_directory.c_str());
        if (descriptors == nullptr) continue;
        while (const dirent* fd = readdir(descriptors)) {
            struct stat target {};
            const std::string fd_path = fd_directory + "/" + fd->d_name;
            if (fd->d_name[0] == '.' || stat(fd_path.c_str(), &target) != 0) continue;
            if (S_ISCHR(target.st_mode) && target.st_rdev == info.st_rdev) {
                std::ifstream comm("/proc/" + pid + "/comm");
                std::string name;
                std::getline(comm, name);
                holder = "process " + pid + (name.empty() ? "" : " (" + name + ")");
                break;
            }
        }
        closedir(descriptors);
        if (!holder.empty()) break;
    }
    closedir(processes);
    return holder;
}

SerialCheck simulated_check(const std::string& what, const std::string& setting) {
    SerialCheck check{true, what, "the simulated unit, built into the program", ""};
    if (setting.compare(0, sim_prefix.size(), sim_prefix) != 0) return check;
    const std::string stimulus = setting.substr(sim_prefix.size());
    if (access(stimulus.c_str(), R_OK) == 0) {
        check.found += ", with the stimulus file " + stimulus;
        return check;
    }
    check.usable = false;
    check.found += "; its stimulus file " + stimulus + " cannot be read: " + std::strerror(errno);
    check.advice = "give QUILLMOR_COMn=sim:FILE a file you may read";
    return check;
}

SerialCheck device_check(const std::string& what, const std::string& path) {
    SerialCheck check{false, what, "", ""};
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        check.found = std::string("no such device: ") + std::strerror(errno);
        check.advice = "is the adapter plugged in? ls /dev/ttyS* /dev/ttyUSB* /dev/ttyACM*";
        return check;
    }
    if (!S_ISCHR(info.st_mode)) {
        check.found = "not a serial device (" + mode_words(info) + ")";
        check.advice = "set QUILLMOR_COMn to a serial device such as /dev/ttyUSB0, or sim";
        return check;
    }
    if (access(path.c_str(), R_OK | W_OK) != 0) {
        check.found = "present, but not readable and writable by you (" + mode_words(info) + ")";
        check.advice = access_advice(info);
        return check;
    }
    std::string holder = lock_holder(info);
    if (holder.empty()) holder = uucp_holder(path);
    if (holder.empty()) holder = open_holder(info);
    if (!holder.empty()) {
        check.found = "present, but held by another program: " + holder;
        check.advice = "end that program (or its connection) first";
        return check;
    }
    check.usable = true;
    check.found = "present, readable and writable by you, held by no other program (" +
                  mode_words(info) + ")";
    return check;
}

}  // namespace

bool serial_port_configured(std::string_view port_name) {
    return std::getenv(variable_of(port_name).c_str()) != nullptr;
}

SerialCheck serial_check(std::string_view port_name) {
    const std::string what = serial_port_label(port_name);
    const char* value = std::getenv(variable_of(port_name).c_str());
    const std::string setting = value != nullptr ? value : "";
    if (setting.empty() || setting == "sim" ||
        setting.compare(0, sim_prefix.size(), sim_prefix) == 0) {
        return simulated_check(what, setting);
    }
    return device_check(what, setting);
}
