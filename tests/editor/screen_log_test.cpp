// The editor's screens on long random key streams, compared step by step with
// a log kept in screen_log.txt: after each step (a key, or a menu command
// with its answers) a hash of every cell, attribute and the cursor. The log
// was written by the editor that drew each move by hand, so any change in
// what the window shows after a key shows here. With QUILLMOR_WRITE_SCREEN_LOG
// set to a file name the test writes the log there instead of comparing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/products.h"
#include "core/shared_state.h"
#include "core/text_store.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/view_listing.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "session.h"

namespace {

// A fixed pseudo-random sequence, the same on every machine.
struct Random {
    uint64_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 32);
    }
    uint32_t below(uint32_t n) { return next() % n; }
};

uint64_t screen_hash() {
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](uint32_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    for (int r = 0; r < screen_rows; ++r) {
        for (int c = 0; c < screen_columns; ++c) {
            add(screen.cells[r][c].character);
            add(screen.cells[r][c].attribute);
        }
    }
    add(static_cast<uint32_t>(screen.cursor_row));
    add(static_cast<uint32_t>(screen.cursor_column));
    add(screen.cursor_visible ? 1 : 0);
    add(static_cast<uint32_t>(screen.cursor_start_line));
    add(static_cast<uint32_t>(screen.cursor_end_line));
    add(static_cast<uint32_t>(screen.kept_rows));
    return hash;
}

std::string lines_of(int count, int width, const std::string& label) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        std::string line = (k % 7 == 0 ? label + std::to_string(k % 5) : std::string()) +
                           "    LDA  #" + std::to_string(k) + " ; L" + std::to_string(k);
        line.resize(static_cast<size_t>(width), k % 3 == 0 ? 'X' : ' ');
        text += line + "\r\n";
    }
    return text;
}

std::string odd_text() {
    static const char text[] =
        "A\0B\tC\x1a"
        "D\xc8"
        "E\r\nLOOP    LDA #1\nTWO\r\n\r\n  BLANK\r\n* NOTE\r\nAB\rCD\r\nLAST";
    return std::string(text, sizeof text - 1);
}

struct Scenario {
    const char* name;
    std::string text;
    bool listing;  // shown in the listing view rather than edited
    int steps;
};

std::vector<Scenario> scenarios() {
    std::string near_full = lines_of(999, 78, "LOOP");
    near_full += std::string(78, 'Z') + "\r";
    std::string across =
        lines_of(6553, 8, "LOOP").substr(0, 65520) + "\r\n" + lines_of(60, 10, "LOOP");
    return {
        {"lines", lines_of(70, 30, "LOOP"), false, 2500},
        {"long_lines", lines_of(40, 100, "LOOP") + "LAST", false, 1500},
        {"odd", odd_text(), false, 1000},
        {"empty", std::string(), false, 800},
        {"near_full", near_full, false, 1200},
        {"across_blocks", across, false, 1200},
        {"listing", lines_of(90, 60, "LOOP"), true, 1200},
    };
}

void load_into(TextStore& store, const std::string& text) {
    set_text_length(store, static_cast<uint32_t>(text.size()));
    std::memcpy(store.block1, text.data(), store.end1);
    if (store.end2 > 0) std::memcpy(store.block2, text.data() + block1_size, store.end2);
}

const char* const words[] = {"LOOP", "LOOP1", "L1", "X", "LDA", "NONE", "L"};

void add_word(std::vector<Key>& keys, Random& random) {
    for (const char* c = words[random.below(std::size(words))]; *c != '\0'; ++c) {
        keys.push_back(char_key(static_cast<uint8_t>(*c)));
    }
}

// One step: most often one key; now and then a menu command with its
// answers, sometimes cut short so that the step ends while a question waits.
std::vector<Key> next_step(Random& random) {
    static const uint8_t moves[] = {scan_left,      scan_right,   scan_home, scan_end,
                                    scan_down,      scan_up,      scan_down, scan_up,
                                    scan_page_down, scan_page_up, scan_down, scan_down};
    static const uint8_t edits[] = {scan_insert, scan_delete};
    std::vector<Key> keys;
    const uint32_t kind = random.below(100);
    if (kind < 45) {
        keys.push_back(extended_key(moves[random.below(std::size(moves))]));
    } else if (kind < 62) {
        keys.push_back(char_key(static_cast<uint8_t>('A' + random.below(26))));
    } else if (kind < 64) {
        keys.push_back(char_key(' '));
    } else if (kind < 67) {
        keys.push_back(char_key(key_backspace));
    } else if (kind < 69) {
        keys.push_back(char_key(key_tab));
    } else if (kind < 72) {
        keys.push_back(char_key(key_enter));
    } else if (kind < 74) {
        keys.push_back(char_key(key_ctrl_backspace));
    } else if (kind < 77) {
        keys.push_back(extended_key(edits[random.below(std::size(edits))]));
    } else if (kind < 80) {
        keys.push_back(char_key(19));  // Ctrl+S
    } else if (kind < 83) {
        keys.push_back(char_key(5));  // Ctrl+E
    } else if (kind < 89) {
        keys.push_back(char_key(2));  // Ctrl+B
        static const char letters[] = "HCMDSHCQ";
        const char letter = letters[random.below(sizeof letters - 1)];
        keys.push_back(char_key(static_cast<uint8_t>(letter)));
        if (letter == 'S') {
            keys.push_back(char_key('B'));
            keys.push_back(char_key(key_enter));
            keys.push_back(char_key(random.below(2) == 0 ? key_enter : key_escape));
        }
        if (letter == 'Q') keys.push_back(char_key(key_enter));
    } else if (kind < 96) {
        keys.push_back(char_key(12));  // Ctrl+L
        static const char letters[] = "FAR";
        const char letter = letters[random.below(3)];
        keys.push_back(char_key(static_cast<uint8_t>(letter)));
        add_word(keys, random);
        keys.push_back(char_key(key_enter));
        if (letter == 'R') {
            add_word(keys, random);
            keys.push_back(char_key(key_enter));
        }
        const uint32_t answers = random.below(5);
        for (uint32_t k = 0; k < answers; ++k) {
            static const uint8_t answer[] = {key_enter, key_enter, ' '};
            keys.push_back(char_key(answer[random.below(3)]));
        }
        // Half the time the step ends at the question that follows.
        if (random.below(2) == 0) keys.push_back(char_key(key_escape));
    } else if (kind < 98) {
        keys.push_back(char_key(16));  // Ctrl+P
        const bool known = random.below(2) == 0;
        for (const char* c = known ? "PART" : "NOPE"; *c != '\0'; ++c) {
            keys.push_back(char_key(static_cast<uint8_t>(*c)));
        }
        keys.push_back(char_key(key_enter));
        if (!known) keys.push_back(char_key(key_enter));
    } else {
        for (uint32_t k = random.below(40); k > 0; --k) keys.push_back(extended_key(scan_down));
    }
    return keys;
}

void run_keys(const std::vector<Key>& keys) {
    keyboard_use_script(keys);
    try {
        run_key_loop();
    } catch (const KeyScriptEnded&) {
    }
}

// Plays one scenario: the opened editor, then each step, with the hash of
// the screen after each handed to `step_done` (false stops the play).
template <typename StepDone>
void play(const Scenario& scenario, uint64_t seed, StepDone step_done) {
    screen_reset();
    clock_use_virtual(true);
    sound_ring_bell(false);
    sound_clear_record();
    shared = SharedState{};
    shared.current_file_name = "LOG.SRC";
    discard_products();
    products.error_mark.error_flag = false;
    load_into(source_buffer, scenario.listing ? "" : scenario.text);
    if (scenario.listing) load_into(listing_buffer, scenario.text);
    keyboard_use_script({});
    try {
        if (scenario.listing) {
            view_listing();
        } else {
            start_editor();
        }
    } catch (const KeyScriptEnded&) {
    }
    // The listing view gives the source back when its key loop is left; the
    // steps go on in it.
    if (scenario.listing) {
        editor.text = &listing_buffer;
        editor.view = listing_view;
    }
    Random random{seed};
    bool going = step_done(0, std::vector<Key>{});
    for (int step = 1; going && step <= scenario.steps; ++step) {
        const std::vector<Key> keys = next_step(random);
        run_keys(keys);
        going = step_done(step, keys);
    }
    editor.text = &source_buffer;
    editor.view = source_view;
    sound_clear_record();
}

std::string key_names(const std::vector<Key>& keys) {
    std::string names;
    for (const Key& key : keys) {
        names += key.code == 0 ? "ext" + std::to_string(key.scan) : std::to_string(key.code);
        names += ' ';
    }
    return names;
}

std::string hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

TEST(ScreenLog, EveryStepShowsTheLoggedScreen) {
    SessionDir dir;
    dir.write_file("PART.SRC", "P1      NOP\r\nLOOP3   NOP\r\n");
    const char* write_to = std::getenv("QUILLMOR_WRITE_SCREEN_LOG");
    std::vector<std::string> kept;
    if (write_to == nullptr) {
        std::ifstream file(QUILLMOR_SCREEN_LOG, std::ios::binary);
        ASSERT_TRUE(file.good()) << QUILLMOR_SCREEN_LOG;
        for (std::string line; std::getline(file, line);) kept.push_back(line);
    }
    std::ostringstream log;
    size_t line = 0;
    uint64_t seed = 88172645463325252ull;
    bool differs = false;
    for (const Scenario& scenario : scenarios()) {
        if (differs) break;
        play(scenario, seed++, [&](int step, const std::vector<Key>& keys) {
            const std::string entry =
                std::string(scenario.name) + ' ' + std::to_string(step) + ' ' + hex(screen_hash());
            log << entry << '\n';
            if (write_to != nullptr) return true;
            if (line >= kept.size()) {
                ADD_FAILURE() << "more steps than the log holds: " << entry;
                differs = true;
                return false;
            }
            if (kept[line++] != entry) {
                differs = true;
                ADD_FAILURE() << "the screen differs from the log at " << entry << " (logged "
                              << kept[line - 1] << ") after the keys " << key_names(keys) << "\n"
                              << screen_dump();
                return false;
            }
            return true;
        });
    }
    if (write_to != nullptr) {
        std::ofstream(write_to, std::ios::binary) << log.str();
        GTEST_SKIP() << "log written to " << write_to;
    }
    if (!differs) {
        EXPECT_EQ(line, kept.size()) << "fewer steps than the log holds";
    }
}

}  // namespace
