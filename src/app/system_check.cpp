#include "app/system_check.h"

#include <cstdlib>
#include <filesystem>

#include "app/config_file.h"
#include "base/ascii.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "platform/place_check.h"
#include "platform/recovery_place.h"
#include "printer/printer.h"
#include "serial/serial_check.h"
#include "serial/serial_speed.h"
#include "terminal/terminal_check.h"

namespace {

constexpr char configuration_name[] = "QUILLMOR.CFG";
constexpr int port_count = 9;     // COM1 .. COM9, as serial_open takes them
constexpr int printer_count = 4;  // LPT1 .. LPT4

// A host directory as the user would type it: absolute, without "./".
std::string absolute_directory(const std::string& directory) {
    std::error_code error;
    const std::filesystem::path path =
        std::filesystem::absolute(directory.empty() ? "." : directory, error).lexically_normal();
    std::string text = error ? directory : path.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

CheckState state_of(bool usable) {
    return usable ? CheckState::ok : CheckState::problem;
}

CheckLine configuration_line() {
    FileHandle handle;
    uint64_t size = 0;
    const bool present = file_open_read(configuration_name, handle, size) == dos_ok;
    if (present) file_close(handle);
    const std::string fields = shared.printer_device + ", " + shared.com_setting + ", " +
                               shared.source_path + ", " + shared.listing_path;
    if (!present) {
        return CheckLine{CheckState::not_set, "configuration",
                         "no QUILLMOR.CFG in the current directory: the defaults " + fields, ""};
    }
    return CheckLine{CheckState::ok, "configuration",
                     host_path_of(configuration_name) + ": " + fields, ""};
}

CheckLine terminal_line() {
    const TerminalCheck check = terminal_check();
    return CheckLine{state_of(check.usable), "terminal", check.found, check.advice};
}

std::string configured_port() {
    return shared.com_setting.substr(0, shared.com_setting.find(':'));
}

// Device names are matched without regard to case, as the program matches them.
bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (ascii_upper(a[k]) != ascii_upper(b[k])) return false;
    }
    return true;
}

void add_serial_lines(std::vector<CheckLine>& lines) {
    const std::string configured = configured_port();
    for (int n = 1; n <= port_count; ++n) {
        const std::string port = "COM" + std::to_string(n);
        const bool named = same_name(port, configured);
        if (!named && !serial_port_configured(port)) continue;
        const SerialCheck check = serial_check(port);
        CheckLine line{state_of(check.usable), check.what, check.found, check.advice};
        if (named) {
            const size_t colon = shared.com_setting.find(':');
            const std::string speed =
                colon == std::string::npos ? "" : shared.com_setting.substr(colon + 1);
            if (serial_rate_of(speed) == nullptr) {
                line.state = CheckState::problem;
                line.found +=
                    "; QUILLMOR.CFG gives the speed \"" + speed + "\", not a standard rate";
                line.advice = "write COMn:9600 (or another standard rate) in QUILLMOR.CFG";
            } else {
                line.found += ", at " + speed + " baud";
            }
        } else {
            line.found += " (QUILLMOR.CFG names " + configured + ")";
        }
        lines.push_back(line);
    }
}

bool printer_variable_set(const std::string& printer) {
    const char* value = std::getenv(("QUILLMOR_" + printer).c_str());
    return value != nullptr && value[0] != '\0';
}

void add_printer_lines(std::vector<CheckLine>& lines) {
    // The configuration's printer first (any name: PRN is QUILLMOR_PRN), then
    // each other LPTn the environment sets.
    std::vector<std::string> printers = {shared.printer_device};
    for (int n = 1; n <= printer_count; ++n) {
        const std::string printer = "LPT" + std::to_string(n);
        if (!same_name(printer, shared.printer_device)) printers.push_back(printer);
    }
    for (const std::string& printer : printers) {
        const bool named = same_name(printer, shared.printer_device);
        const bool set = printer_variable_set(printer);
        if (!named && !set) continue;
        const PrinterReport report = printer_report(printer);
        CheckLine line{state_of(report.usable), report.what, report.found, report.advice};
        // The default destination, chosen by nothing the user set, counts for nothing.
        if (!report.usable && !set) line.state = CheckState::not_set;
        if (!named) line.found += " (QUILLMOR.CFG names " + shared.printer_device + ")";
        lines.push_back(line);
    }
}

// The drive letters the configuration's directories use and those the
// environment sets.
std::string drive_letters() {
    std::string letters;
    auto add = [&letters](char letter) {
        letter = ascii_upper(letter);
        if (letter >= 'A' && letter <= 'Z' && letters.find(letter) == std::string::npos) {
            letters += letter;
        }
    };
    for (const std::string* path : {&shared.source_path, &shared.listing_path}) {
        if (path->size() >= 2 && (*path)[1] == ':') add((*path)[0]);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (std::getenv((std::string("QUILLMOR_DRIVE_") + letter).c_str()) != nullptr) add(letter);
    }
    return letters;
}

void add_place_lines(std::vector<CheckLine>& lines) {
    for (const char letter : drive_letters()) {
        const std::string variable = std::string("QUILLMOR_DRIVE_") + letter;
        const bool set = std::getenv(variable.c_str()) != nullptr;
        const std::string directory =
            absolute_directory(host_path_of(std::string(1, letter) + ":"));
        const PlaceCheck check = directory_check(directory);
        const std::string thing = std::string("drive ") + letter + ": (" + directory + ", " +
                                  (set ? variable : variable + " unset: the current directory") +
                                  ")";
        lines.push_back(CheckLine{state_of(check.usable), thing, check.found, check.advice});
    }
    for (const std::string* path : {&shared.source_path, &shared.listing_path}) {
        if (path->size() <= 3) continue;  // "A:\": the drive itself, looked at above
        const std::string directory = absolute_directory(host_path_of(*path));
        const PlaceCheck check = directory_check(directory);
        lines.push_back(CheckLine{state_of(check.usable),
                                  "directory " + *path + " (" + directory + ")", check.found,
                                  check.advice});
    }
    const std::string place = recovery_place();
    const PlaceCheck check = recovery_place_check(place);
    CheckLine line{state_of(check.usable),
                   "recovery place" + (place.empty() ? "" : " (" + place + ")"), check.found,
                   check.advice};
    if (place.empty()) line.state = CheckState::not_set;
    lines.push_back(line);
}

}  // namespace

std::vector<CheckLine> system_check() {
    read_configuration();
    std::vector<CheckLine> lines;
    lines.push_back(configuration_line());
    lines.push_back(terminal_line());
    add_serial_lines(lines);
    add_printer_lines(lines);
    add_place_lines(lines);
    return lines;
}

std::string check_text(const std::vector<CheckLine>& lines) {
    std::string text;
    for (const CheckLine& line : lines) {
        text += line.state == CheckState::ok        ? "ok       "
                : line.state == CheckState::problem ? "problem  "
                                                    : "not set  ";
        text += line.thing + ": " + line.found;
        if (!line.advice.empty()) text += "; " + line.advice;
        text += '\n';
    }
    return text;
}

int check_status(const std::vector<CheckLine>& lines) {
    for (const CheckLine& line : lines) {
        if (line.state == CheckState::problem) return 1;
    }
    return 0;
}
