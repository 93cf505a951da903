// Session tests: the whole program from start_up with a scripted keyboard,
// the screen model, a virtual clock, recorded tones and a temporary
// directory that is drive A: and the current directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"

// A fresh temporary directory, made drive A: and the current directory for
// the test's lifetime.
class SessionDir {
  public:
    SessionDir();
    ~SessionDir();
    SessionDir(const SessionDir&) = delete;
    SessionDir& operator=(const SessionDir&) = delete;

    const std::string& path() const { return path_; }
    std::string host_path(const std::string& name) const { return path_ + "/" + name; }
    void write_file(const std::string& name, const std::string& bytes) const;
    std::string read_file(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The recovery place of the session: state/quillmor in the directory.
    std::string recovery_place() const { return path_ + "/state/quillmor"; }
    // The names in the recovery place, sorted.
    std::vector<std::string> recovery_copies() const;

  private:
    std::string path_;
    std::string old_directory_;
};

// Builds key scripts: text is typed byte for byte; named keys are added
// with the other calls. A pause lets the virtual clock run before the next
// key (the target link works on while it waits); a pause at the end lets it
// run before the session ends.
struct Keys {
    std::vector<Key> keys;
    std::vector<uint32_t> pauses_ms;  // before keys[k]; 0 past its end
    uint32_t pending_pause_ms = 0;    // before the next key, or at the end
    Keys& type(const std::string& text);
    Keys& enter();
    Keys& escape();
    Keys& key(uint8_t code);
    Keys& extended(uint8_t scan);
    Keys& pause(uint32_t milliseconds);
    // The keys and pauses of `more` after these.
    Keys& then(const Keys& more);

  private:
    Keys& add(Key key);
};

// Runs start_up with the command tail until the script runs out or QUIT.
// Returns true when the program ended by QUIT.
bool run_session(const std::vector<Key>& keys, const std::string& command_tail = "");
bool run_session(const Keys& keys, const std::string& command_tail = "");

// The screen rows without trailing blanks, 1..25.
std::vector<std::string> screen_rows_trimmed();
// The screen as text, one row a line, for failure messages.
std::string screen_dump();
// Row number (1..25) of the last row whose trimmed text equals `text`, or 0.
int last_row_equal(const std::string& text);
// The store's bytes, in order; source_text() is the source store's.
struct TextStore;
std::string store_text(const TextStore& store);
std::string source_text();
// The result row of the last command outside the editor: the row above the
// last title line of the main menu ("" when there is none).
std::string last_result_row();
// Number of error beeps (2000 Hz, 2 ticks) sounded in the session.
int error_beep_count();
