// The GTKWave save file written beside a value change dump (TIMER.gtkw for
// TIMER.vcd), so that `gtkwave TIMER.vcd TIMER.gtkw` opens on the pins with
// no clicks: a group for each port, its pins as one vector (the dump's own
// vector when it holds one, else the wires combined) and each wire, open
// where a pin of the port changed and closed where none did, then
// the interrupt and timer pins, the timer's request and the interrupt mask
// and whatever else the dump holds, zoomed to the whole run; notes (the
// bytes a serial line carried) stand as rows of text under them.
//
// The file's first line marks it as the tool's own, with a digest of the
// rest: a later run replaces a file so marked and unchanged, and leaves any
// other (one the user saved from GTKWave, or edited) as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct GtkwView {
    std::string dump_path;  // the dump, as the save file names it
    uint64_t signals;       // the dump's signals (firmware_test/vcd_writer.h)
    uint64_t changed;       // those that changed in it: their port's group opens
    uint64_t start;         // the dump's first and last time, in its units
    uint64_t end;
    // The timescale's number (1, 10 or 100 of "100 ns"): GTKWave counts in
    // its unit (ns), the dump's times times this.
    uint64_t scale;
    // Lines of text shown as rows of their own under the pins (the bytes a
    // serial line's receiver decoded, say).
    std::vector<std::string> notes = {};
};

// The whole save file, its mark first.
std::string gtkw_text(const GtkwView& view);
// Whether `text` is a save file this tool wrote and nobody changed since.
bool gtkw_is_ours(const std::string& text);
// The save file's name for a dump: the dump's name with .gtkw for its
// last extension (TIMER.vcd: TIMER.gtkw; DUMP: DUMP.gtkw).
std::string gtkw_name_for(const std::string& dump_path);

}  // namespace sim
