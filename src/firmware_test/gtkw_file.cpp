// Writing and recognising the GTKWave save file of a dump.
#include "firmware_test/gtkw_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "base/hex.h"
#include "base/version.h"
#include "firmware_test/vcd_writer.h"

namespace sim {

namespace {

constexpr char mark[] = "[*] quillmor-unit save file, replaced by the next run unless changed: ";
constexpr char scope[] = "mc68705p3.";
// The window, and the wave pane's share of its width.
constexpr int window_width = 1200;
constexpr int window_height = 760;
constexpr int least_signals_width = 190;
constexpr int margin_width = 90;
constexpr int pixels_per_character = 8;

// GTKWave's flags for a row: a wire, a vector in hex, a group's start and
// end.
constexpr char wire_flags[] = "@28";
constexpr char vector_flags[] = "@22";
constexpr char group_begin[] = "@800200";
constexpr char closed_group_begin[] = "@c00200";
constexpr char comment_flags[] = "@200";
constexpr char group_end[] = "@1000200";

uint32_t digest_of(const std::string& text) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string digest_text(uint32_t digest) {
    std::string text;
    for (int shift = 28; shift >= 0; shift -= 4) text += hex_digit(digest >> shift);
    return text;
}

std::vector<std::string> names_of(uint64_t signals) {
    std::vector<std::string> names;
    std::istringstream words(vcd_signal_names(signals));
    std::string name;
    while (words >> name) names.push_back(name);
    return names;
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& candidate : names) {
        if (candidate == name) return true;
    }
    return false;
}

// A vector's name as GTKWave shows it: PORTA[7:0].
std::string vector_name(const std::string& name) {
    const int width = name == "PORTC" || name == "DDRC" ? 4 : name == "PC" ? 11 : 8;
    return name + "[" + std::to_string(width - 1) + ":0]";
}

void add_port(std::string& out, const std::vector<std::string>& names,
              const std::vector<std::string>& changed, char port) {
    const std::string prefix = std::string("P") + port;
    const int pins = port == 'C' ? 4 : 8;
    std::vector<std::string> wires;
    for (int bit = 0; bit < pins; ++bit) {
        if (has(names, prefix + std::to_string(bit))) wires.push_back(prefix + std::to_string(bit));
    }
    const std::string vector = std::string("PORT") + port;
    if (wires.empty() && !has(names, vector)) return;
    bool moved = has(changed, vector);
    for (const std::string& wire : wires) moved = moved || has(changed, wire);
    out += std::string(moved ? group_begin : closed_group_begin) + "\n-Port " + port + "\n";
    if (has(names, vector)) {
        out += std::string(vector_flags) + "\n" + scope + vector_name(vector) + "\n";
    } else if (wires.size() == static_cast<size_t>(pins)) {
        // The wires as one vector, the highest bit first.
        out += std::string(vector_flags) + "\n#{" + scope + vector_name(vector) + "}";
        for (int bit = pins - 1; bit >= 0; --bit) out += " " + std::string(scope) + wires[bit];
        out += "\n";
    }
    out += std::string(wire_flags) + "\n";
    for (const std::string& wire : wires) out += scope + wire + "\n";
    out += std::string(group_end) + "\n-Port " + port + "\n";
}

}  // namespace

std::string gtkw_text(const GtkwView& view) {
    const std::vector<std::string> names = names_of(view.signals);
    const std::vector<std::string> changed = names_of(view.changed);
    std::string body;
    body += "[dumpfile] \"" + view.dump_path + "\"\n";
    const uint64_t start = view.start * view.scale;
    body += "[timestart] " + std::to_string(start) + "\n";
    body += "[size] " + std::to_string(window_width) + " " + std::to_string(window_height) + "\n";
    body += "[pos] -1 -1\n";
    // The signal pane is as wide as its longest row; the waves have the rest.
    size_t longest = 0;
    for (const std::string& note : view.notes) longest = note.size() > longest ? note.size() : longest;
    const int signals_width =
        std::max(least_signals_width, 16 + pixels_per_character * static_cast<int>(longest));
    const int wave_width = window_width - signals_width - margin_width;
    // GTKWave shows 2^-zoom / 200 of its units a pixel (as measured on its
    // pictures): the whole run across the pane.
    const double span = view.end > view.start
                            ? static_cast<double>(view.end - view.start) * static_cast<double>(view.scale)
                            : 1.0;
    const double zoom = -std::ceil(std::log2(200.0 * span / wave_width) * 100.0) / 100.0;
    char zoom_line[64];
    std::snprintf(zoom_line, sizeof zoom_line, "*%.6f %llu", zoom,
                  static_cast<unsigned long long>(start));
    body += zoom_line;
    for (int k = 0; k < 26; ++k) body += " -1";
    body += "\n[treeopen] mc68705p3.\n[sst_width] 0\n";
    body += "[signals_width] " + std::to_string(signals_width) + "\n";
    body += "[sst_expanded] 0\n[sst_vpaned_height] 100\n";
    for (const char port : {'A', 'B', 'C'}) add_port(body, names, changed, port);
    for (const std::string& name : names) {
        if (name.size() == 3 && name[0] == 'P' && name[1] >= 'A' && name[1] <= 'C' &&
            name[2] >= '0' && name[2] <= '7') {
            continue;  // in the port groups
        }
        if (name.rfind("PORT", 0) == 0) continue;
        const bool wire = name == "IRQ" || name == "TIMER" || name == "TIR" || name == "I";
        body += std::string(wire ? wire_flags : vector_flags) + "\n" + scope +
                (wire ? name : vector_name(name)) + "\n";
    }
    for (const std::string& note : view.notes) {
        body += std::string(comment_flags) + "\n-" + note + "\n";
    }
    body += "[pattern_trace] 1\n[pattern_trace] 0\n";
    return std::string(mark) + digest_text(digest_of(body)) + "\n" +
           "[*] written by quillmor-unit " + quillmor_version + " for the dump below\n" + body;
}

bool gtkw_is_ours(const std::string& text) {
    const std::string start = mark;
    if (text.compare(0, start.size(), start) != 0) return false;
    const size_t end = text.find('\n');
    if (end == std::string::npos) return false;
    const std::string digest = text.substr(start.size(), end - start.size());
    const size_t second = text.find('\n', end + 1);
    if (second == std::string::npos) return false;
    return digest == digest_text(digest_of(text.substr(second + 1)));
}

std::string gtkw_name_for(const std::string& dump_path) {
    const size_t slash = dump_path.rfind('/');
    const size_t dot = dump_path.rfind('.');
    const bool has_extension = dot != std::string::npos && dot > 0 &&
                               (slash == std::string::npos || dot > slash + 1);
    return (has_extension ? dump_path.substr(0, dot) : dump_path) + ".gtkw";
}

}  // namespace sim
