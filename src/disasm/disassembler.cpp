// A disassembly in four steps: the code found, the lines planned, the
// addresses named, the source written.
#include "disasm/disassembler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "disasm/chip_registers.h"
#include "disasm/code_finder.h"
#include "disasm/line_plan.h"
#include "disasm/source_layout.h"
#include "formats/instruction_text.h"

namespace {

constexpr uint16_t ram_start = 0x010;  // the MC68705P3's RAM, the stack at its top
constexpr uint16_t ram_end = 0x07F;

std::string hex_text(uint32_t value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// "$hh" for a value that fits a byte, else "$hhhh".
std::string value_text(uint16_t value) {
    return "$" + hex_text(value, value <= 0xFF ? 2 : 4);
}

struct Reference {
    uint16_t address;
    AddressRole role;
};

// A naming hook that names nothing and keeps what was asked for.
const char* record_reference(const void* context, uint16_t address, AddressRole role) {
    auto* references = static_cast<std::vector<Reference>*>(const_cast<void*>(context));
    references->push_back({address, role});
    return nullptr;
}

struct Names {
    std::map<uint16_t, std::string> of;  // the name written for an address
    std::set<std::string> taken;
    struct Extra {
        std::string name;
        uint16_t value;
        std::string kept;  // the name the address is written with
    };
    std::vector<Extra> extras;  // further user names of a named address
};

const char* name_for_operand(const void* context, uint16_t address, AddressRole) {
    const Names& names = *static_cast<const Names*>(context);
    const auto found = names.of.find(address);
    return found == names.of.end() ? nullptr : found->second.c_str();
}

// Everything the steps share.
struct Work {
    MemoryImage image;  // the input's, then the bytes to write (unprogrammed ones left out)
    const DisassemblyOptions& options;
    std::array<ForcedKind, chip_address_count> forced{};
    AddressFlags not_code{};
    CodeMap code;
    std::vector<PlannedLine> lines;
    std::array<int, chip_address_count> code_line_of{};  // the code line holding an address, or -1
    std::array<bool, chip_address_count> starts{};       // a line starts here
    std::vector<Reference> references;
    std::map<uint16_t, std::vector<std::string>> comments;  // the user's, by address
    Names names;
    std::vector<std::string> notes;
    uint32_t left_out = 0;  // unprogrammed bytes not written
};

ForcedKind forced_kind_of(RangeKind kind) {
    switch (kind) {
        case RangeKind::data:
            return ForcedKind::data;
        case RangeKind::text:
            return ForcedKind::text;
        case RangeKind::words:
            return ForcedKind::words;
        case RangeKind::code:
            break;
    }
    return ForcedKind::none;
}

// The user's readings, and the vectors as words unless the user reads them otherwise.
void set_readings(Work& work, std::vector<uint16_t>& entries) {
    const Analysis* analysis = work.options.analysis;
    if (analysis != nullptr) {
        for (const AnalysisRange& range : analysis->ranges) {
            if (range.kind != RangeKind::code) {
                for (uint32_t a = range.first; a <= range.last; ++a) {
                    work.forced[a] = forced_kind_of(range.kind);
                    work.not_code[a] = true;
                }
                continue;
            }
            entries.push_back(range.first);
            if (!range.whole) continue;
            // Every instruction of the range, one after the other.
            for (uint32_t a = range.first; a <= range.last;) {
                entries.push_back(static_cast<uint16_t>(a));
                a += work.image.present[a] ? opcode_forms[work.image.bytes[a]].length : 1u;
            }
        }
    }
    for (const ChipVector& vector : chip_vectors) {
        const uint16_t a = vector.address;
        if (!work.image.present[a] || !work.image.present[a + 1u]) continue;
        if (work.image.unprogrammed[a] && work.image.unprogrammed[a + 1u]) continue;
        if (work.forced[a] != ForcedKind::none || work.forced[a + 1u] != ForcedKind::none) continue;
        work.forced[a] = work.forced[a + 1u] = ForcedKind::words;
        work.not_code[a] = work.not_code[a + 1u] = true;
    }
}

// The unprogrammed bytes outside the code lines and the vectors, left out.
uint32_t leave_out_unprogrammed(Work& work) {
    uint32_t count = 0;
    for (uint32_t a = 0; a < chip_address_count; ++a) {
        if (!work.image.present[a] || !work.image.unprogrammed[a]) continue;
        if (work.code_line_of[a] >= 0 || work.forced[a] == ForcedKind::words) continue;
        work.image.present[a] = false;
        ++count;
    }
    return count;
}

void find_code_lines(Work& work) {
    std::vector<uint16_t> entries = vector_entries(work.image);
    entries.insert(entries.end(), work.options.entries.begin(), work.options.entries.end());
    set_readings(work, entries);
    work.code = find_code(work.image, entries, work.not_code);
    work.lines = plan_code_lines(work.image, work.code);
    work.code_line_of.fill(-1);
    for (size_t i = 0; i < work.lines.size(); ++i) {
        const PlannedLine& line = work.lines[i];
        for (uint32_t k = 0; k < line.length; ++k) work.code_line_of[line.address + k] = int(i);
        work.starts[line.address] = true;
    }
}

uint16_t vector_word(const MemoryImage& image, uint16_t address) {
    return static_cast<uint16_t>(image.bytes[address] << 8 | image.bytes[address + 1u]);
}

// What the instructions refer to, and the vectors' targets.
void collect_references(Work& work) {
    const InstructionTextOptions recording{0xFFFF, {record_reference, &work.references}};
    char text[instruction_text_capacity];
    for (const PlannedLine& line : work.lines) {
        if (line.kind != LineKind::instruction) continue;
        format_instruction(&work.image.bytes[line.address], line.address, recording, text);
    }
    for (const ChipVector& vector : chip_vectors) {
        if (work.forced[vector.address] != ForcedKind::words) continue;
        if (!work.image.present[vector.address] || !work.image.present[vector.address + 1u]) {
            continue;
        }
        work.references.push_back({vector_word(work.image, vector.address), AddressRole::target});
    }
}

// A data address that must start a line: one the image holds outside the code lines.
void want_start(Work& work, uint32_t address) {
    if (address < chip_address_count && work.image.present[address] &&
        work.code_line_of[address] < 0) {
        work.starts[address] = true;
    }
}

void plan_data_lines(Work& work) {
    for (const Reference& reference : work.references) want_start(work, reference.address);
    if (work.options.analysis != nullptr) {
        for (const AnalysisName& name : work.options.analysis->names) want_start(work, name.address);
        for (const AnalysisComment& comment : work.options.analysis->comments) {
            want_start(work, comment.address);
            work.comments[comment.address].push_back(comment.text);
        }
    }
    work.lines = plan_lines(work.image, work.lines, work.forced, work.starts);
    work.starts.fill(false);
    for (const PlannedLine& line : work.lines) work.starts[line.address] = true;
}

// A name the source may define: free, and the assembler's limit not reached.
bool give_name(Names& names, uint16_t address, const std::string& name) {
    if (names.taken.count(name) != 0 || names.of.count(address) != 0) return false;
    if (names.taken.size() >= size_t(assembler_symbol_limit)) return false;
    names.of[address] = name;
    names.taken.insert(name);
    return true;
}

void name_addresses(Work& work) {
    Names& names = work.names;
    if (work.options.analysis != nullptr) {
        for (const AnalysisName& given : work.options.analysis->names) {
            const auto found = names.of.find(given.address);
            if (found == names.of.end()) {
                give_name(names, given.address, given.name);
                continue;
            }
            names.extras.push_back({given.name, given.address, found->second});
            names.taken.insert(given.name);
            work.notes.push_back(given.name + " and " + found->second + " both name " +
                                 hex_text(given.address, 4) + ": the source writes " +
                                 found->second + " (given first) and keeps " + given.name +
                                 " as an EQU line");
        }
    }
    // Targets first, then the bytes read and written, then indexed offsets:
    // if the assembler's symbol table runs short, the least useful go unnamed.
    for (const AddressRole role : {AddressRole::target, AddressRole::memory, AddressRole::offset}) {
        std::set<uint16_t> wanted;
        for (const Reference& reference : work.references) {
            if (reference.role != role || reference.address >= chip_address_count) continue;
            if (role == AddressRole::offset && !work.starts[reference.address]) continue;
            wanted.insert(reference.address);
        }
        for (const uint16_t address : wanted) {
            if (names.of.count(address) != 0) continue;
            for (const ChipRegister& reg : chip_registers) {
                if (reg.address == address && give_name(names, address, reg.name)) break;
            }
            for (char letter = 'L'; names.of.count(address) == 0 && letter <= 'Z'; ++letter) {
                if (names.taken.size() >= size_t(assembler_symbol_limit)) break;
                give_name(names, address, letter + hex_text(address, 4));
            }
        }
    }
}

std::string fcc_operand(const MemoryImage& image, const PlannedLine& line) {
    const std::string text(reinterpret_cast<const char*>(&image.bytes[line.address]), line.length);
    for (const char delimiter : std::string("/\"'!|#%&+:;=?@^~`")) {
        if (text.find(delimiter) == std::string::npos) return delimiter + text + delimiter;
    }
    return "";
}

std::string fcb_operand(const MemoryImage& image, uint16_t address, uint32_t length) {
    std::string operand;
    for (uint32_t k = 0; k < length; ++k) {
        if (k > 0) operand += ' ';
        operand += "$" + hex_text(image.bytes[address + k], 2);
    }
    return operand;
}

struct Written {
    std::string source;
    uint32_t object_bytes;
    uint32_t code_bytes;
    uint32_t instructions;
};

// The remarks of a line's comment after its address.
std::string line_comment(const Work& work, const PlannedLine& line) {
    std::string comment = hex_text(line.address, 4);
    if (!line.remark.empty()) comment += " " + line.remark;
    if (line.kind == LineKind::instruction && work.code.indexed_jump[line.address]) {
        comment += " jump table: its targets are not known from the code";
    }
    if (line.kind == LineKind::words) {
        for (const ChipVector& vector : chip_vectors) {
            if (vector.address == line.address) comment += std::string(" ") + vector.what;
        }
    }
    for (uint32_t k = 0; k < line.length; ++k) {
        const auto found = work.comments.find(static_cast<uint16_t>(line.address + k));
        if (found == work.comments.end()) continue;
        for (const std::string& text : found->second) comment += " " + text;
    }
    return comment;
}

// Why an address of the chip has an EQU line and no label.
std::string equate_what(const Work& work, uint16_t address) {
    for (const PlannedLine& line : work.lines) {
        if (address > line.address && address < line.address + line.length) {
            return "inside the line of " + hex_text(line.address, 4);
        }
    }
    if (address >= ram_start && address <= ram_end) return "RAM";
    return "not in the image";
}

void write_equates(const Work& work, const Layout& layout, std::string& out) {
    struct Equate {
        uint16_t value;
        std::string name;
        std::string what;
    };
    std::vector<Equate> equates;
    for (const auto& [address, name] : work.names.of) {
        if (address < chip_address_count && work.starts[address]) continue;  // a label
        std::string what;
        for (const ChipRegister& reg : chip_registers) {
            if (reg.address == address && name == reg.name) what = reg.what;
        }
        if (what.empty() && address < chip_address_count) what = equate_what(work, address);
        equates.push_back({address, name, what});
    }
    for (const Names::Extra& extra : work.names.extras) {
        equates.push_back({extra.value, extra.name, "also " + extra.kept});
    }
    std::stable_sort(equates.begin(), equates.end(),
                     [](const Equate& a, const Equate& b) { return a.value < b.value; });
    for (const Equate& equate : equates) {
        put_line(out, layout, equate.name, "EQU", value_text(equate.value), equate.what);
    }
    // The user's comments on addresses that carry no line.
    for (const auto& [address, texts] : work.comments) {
        if (work.starts[address] || work.code_line_of[address] >= 0) continue;
        bool inside = false;
        for (const PlannedLine& line : work.lines) {
            inside |= address >= line.address && address < line.address + line.length;
        }
        if (inside) continue;
        for (const std::string& text : texts) out += "* " + hex_text(address, 4) + " " + text + "\r\n";
    }
}

Written write_source(const Work& work, const Layout& layout) {
    Written written{"", 2, 0, 0};  // the END record
    std::string& out = written.source;
    for (const std::string& line : work.options.heading) out += "* " + line + "\r\n";
    if (work.left_out > 0) {
        out += "* " + std::to_string(work.left_out) +
               " of them are unprogrammed 00 bytes, left out: the unit's clear puts 00 there.\r\n"
               "* Assembled, it gives back exactly the others at their addresses.\r\n";
    } else {
        out += "* Assembled, it gives back exactly those bytes at their addresses.\r\n";
    }
    if (layout.compact) {
        out += std::string("* Written compact") + (layout.comments ? "" : ", without comments") +
               ": in the columns of the examples it passes LOAD's " + std::to_string(load_limit) +
               " bytes or the listing's " + std::to_string(listing_limit) + ".\r\n";
    }
    out += "*\r\n";
    const size_t before_equates = out.size();
    write_equates(work, layout, out);
    if (out.size() != before_equates) out += "*\r\n";
    const InstructionTextOptions naming{0xFFFF, {name_for_operand, &work.names}};
    uint32_t expected = chip_address_count;  // no address yet: the first line has its ORG
    for (const PlannedLine& line : work.lines) {
        if (line.address != expected) {
            put_line(out, layout, "", "ORG", "$" + hex_text(line.address, 4), "");
            written.object_bytes += 4;
        }
        expected = line.address + line.length;
        for (uint32_t k = 0; k < line.length; ++k) {
            written.object_bytes += work.image.bytes[line.address + k] == 0 ? 2 : 1;
        }
        const auto name = work.names.of.find(line.address);
        const std::string label = name == work.names.of.end() ? "" : name->second;
        std::string mnemonic;
        std::string operand;
        switch (line.kind) {
            case LineKind::instruction: {
                char text[instruction_text_capacity];
                const std::string words(
                    text, format_instruction(&work.image.bytes[line.address], line.address,
                                             naming, text));
                const size_t blank = words.find(' ');
                mnemonic = words.substr(0, blank);
                if (blank != std::string::npos) operand = words.substr(blank + 1);
                written.code_bytes += line.length;
                ++written.instructions;
                break;
            }
            case LineKind::text:
                operand = fcc_operand(work.image, line);
                mnemonic = operand.empty() ? "FCB" : "FCC";
                if (operand.empty()) operand = fcb_operand(work.image, line.address, line.length);
                break;
            case LineKind::words: {
                const uint16_t word = vector_word(work.image, line.address);
                const char* given = name_for_operand(&work.names, word, AddressRole::target);
                mnemonic = "FDB";
                operand = given != nullptr ? given : "$" + hex_text(word, 4);
                break;
            }
            case LineKind::bytes:
                mnemonic = "FCB";
                operand = fcb_operand(work.image, line.address, line.length);
                break;
        }
        put_line(out, layout, label, mnemonic, operand, line_comment(work, line));
    }
    put_line(out, layout, "", "END", "", "");
    return written;
}

bool fits(const Written& written) {
    return written.source.size() <= load_limit && listing_bound(written.source) <= listing_limit;
}

}  // namespace

DisassemblyResult disassemble(const MemoryImage& image, const DisassemblyOptions& options) {
    DisassemblyResult result{false, "", "", 0, 0, 0, 0, false, {}, {}, 0};
    Work work{image, options, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    find_code_lines(work);
    work.left_out = leave_out_unprogrammed(work);
    result.left_out = work.left_out;
    result.image = work.image;
    collect_references(work);
    plan_data_lines(work);
    name_addresses(work);
    result.notes = work.notes;
    const size_t user_names =
        options.analysis == nullptr ? 0 : options.analysis->names.size();
    if (user_names > size_t(assembler_symbol_limit)) {
        result.message = "the analysis gives " + std::to_string(user_names) +
                         " names: the assembler's symbol table holds " +
                         std::to_string(assembler_symbol_limit);
        return result;
    }
    Written written = write_source(work, Layout{false});
    if (!fits(written)) {
        written = write_source(work, Layout{true});
        result.compact = true;
    }
    if (!fits(written)) written = write_source(work, Layout{true, false});
    result.object_stream_bytes = written.object_bytes;
    result.code_bytes = written.code_bytes;
    result.instruction_count = written.instructions;
    result.label_count = static_cast<uint32_t>(work.names.taken.size());
    if (!fits(written)) {
        result.message = "the source takes " + std::to_string(written.source.size()) +
                         " bytes and its listing " + std::to_string(listing_bound(written.source)) +
                         " even written compact: LOAD takes " + std::to_string(load_limit) +
                         ", the listing " + std::to_string(listing_limit);
        return result;
    }
    if (written.object_bytes > object_stream_limit) {
        result.message = "the source would make an object stream of " +
                         std::to_string(written.object_bytes) + " bytes, and the assembler's holds " +
                         std::to_string(object_stream_limit) + " (each 00 byte takes two, each ORG four, END two)";
        return result;
    }
    result.source = std::move(written.source);
    result.ok = true;
    return result;
}
