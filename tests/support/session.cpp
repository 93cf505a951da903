#include "session.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/main_menu.h"
#include "app/start_up.h"
#include "core/text_store.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "serial/serial_port.h"
#include "serial/serial_sim.h"

SessionDir::SessionDir() {
    char pattern[] = "/tmp/quillmor-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    old_directory_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
    setenv("QUILLMOR_DRIVE_A", path_.c_str(), 1);
    // Recovery copies stay inside the test's directory, never in the home.
    setenv("XDG_STATE_HOME", (path_ + "/state").c_str(), 1);
}

SessionDir::~SessionDir() {
    std::error_code ignored;
    std::filesystem::current_path(old_directory_, ignored);
    // Make everything removable again (tests take permissions away).
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
    unsetenv("QUILLMOR_DRIVE_A");
    unsetenv("XDG_STATE_HOME");
}

std::vector<std::string> SessionDir::recovery_copies() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (auto& entry : std::filesystem::directory_iterator(recovery_place(), ignored)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void SessionDir::write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream out(host_path(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string SessionDir::read_file(const std::string& name) const {
    std::ifstream in(host_path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool SessionDir::exists(const std::string& name) const {
    return std::filesystem::exists(host_path(name));
}

Keys& Keys::add(Key key) {
    pauses_ms.resize(keys.size(), 0);
    pauses_ms.push_back(pending_pause_ms);
    pending_pause_ms = 0;
    keys.push_back(key);
    return *this;
}
Keys& Keys::pause(uint32_t milliseconds) {
    pending_pause_ms += milliseconds;
    return *this;
}
Keys& Keys::then(const Keys& more) {
    for (size_t k = 0; k < more.keys.size(); ++k) {
        pause(k < more.pauses_ms.size() ? more.pauses_ms[k] : 0);
        add(more.keys[k]);
    }
    return pause(more.pending_pause_ms);
}
Keys& Keys::type(const std::string& text) {
    for (char c : text) add(char_key(static_cast<uint8_t>(c)));
    return *this;
}
Keys& Keys::enter() {
    return key(13);
}
Keys& Keys::escape() {
    return key(27);
}
Keys& Keys::key(uint8_t code) {
    return add(char_key(code));
}
Keys& Keys::extended(uint8_t scan) {
    return add(extended_key(scan));
}

namespace {

bool run_scripted(const std::vector<Key>& keys, const std::vector<uint32_t>& pauses_ms,
                  uint32_t final_pause_ms, const std::string& command_tail) {
    screen_reset();
    clock_use_virtual(true);
    // Each session starts with the simulated unit switched off, as a new run does.
    serial_sim_power_off();
    sound_ring_bell(false);
    sound_clear_record();
    keyboard_use_script(keys, pauses_ms, final_pause_ms);
    bool quit = false;
    try {
        start_up(command_tail);
        quit = true;
    } catch (const KeyScriptEnded&) {
    }
    keyboard_use_terminal();
    // A session that ended inside a connection leaves the port as the program would at exit.
    serial_close();
    // Faults armed for this session end with it.
    file_clear_faults();
    return quit;
}

}  // namespace

bool run_session(const std::vector<Key>& keys, const std::string& command_tail) {
    return run_scripted(keys, {}, 0, command_tail);
}

bool run_session(const Keys& keys, const std::string& command_tail) {
    return run_scripted(keys.keys, keys.pauses_ms, keys.pending_pause_ms, command_tail);
}

std::vector<std::string> screen_rows_trimmed() {
    std::vector<std::string> rows;
    for (int r = 1; r <= screen_rows; ++r) rows.push_back(screen_row_trimmed(r));
    return rows;
}

std::string screen_dump() {
    std::string dump;
    for (int r = 1; r <= screen_rows; ++r) {
        dump += (r < 10 ? " " : "") + std::to_string(r) + "|" + screen_row_trimmed(r) + "\n";
    }
    return dump;
}

int last_row_equal(const std::string& text) {
    for (int r = screen_rows; r >= 1; --r) {
        if (screen_row_trimmed(r) == text) return r;
    }
    return 0;
}

std::string store_text(const TextStore& store) {
    std::string text(store.length, '\0');
    read_text(store, text_start(), reinterpret_cast<uint8_t*>(text.data()), store.length);
    return text;
}

std::string source_text() {
    return store_text(source_buffer);
}

std::string last_result_row() {
    const int title_row = last_row_equal(title_line);
    return title_row > 1 ? screen_row_trimmed(title_row - 1) : std::string();
}

int error_beep_count() {
    int count = 0;
    for (const ToneRecord& tone : sound_recorded_tones()) {
        if (tone.frequency == 2000 && tone.ticks == 2) ++count;
    }
    return count;
}
