// Cutting the image into lines.
#include "disasm/line_plan.h"

#include <algorithm>

#include "formats/instruction_text.h"

namespace {

std::string instruction_words(const MemoryImage& image, uint16_t address) {
    char text[instruction_text_capacity];
    const InstructionTextOptions options{0xFFFF, {nullptr, nullptr}};
    return std::string(text, format_instruction(&image.bytes[address], address, options, text));
}

std::string hex4(uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text(4, '0');
    for (int k = 3; k >= 0; --k, value >>= 4) text[static_cast<size_t>(k)] = digits[value & 0xF];
    return text;
}

bool is_wordlike(uint8_t byte) {
    return byte == ' ' || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z');
}

bool is_mark(CodeMark mark) {
    return mark != CodeMark::none;
}

// A printable run's length from `address`, up to `limit` (exclusive).
int printable_run(const MemoryImage& image, uint32_t address, uint32_t limit) {
    int run = 0;
    while (address + static_cast<uint32_t>(run) < limit &&
           is_printable(image.bytes[address + static_cast<uint32_t>(run)])) {
        ++run;
    }
    return run;
}

}  // namespace

std::vector<PlannedLine> plan_code_lines(const MemoryImage& image, const CodeMap& code) {
    std::vector<PlannedLine> lines;
    for (uint32_t address = 0; address < chip_address_count; ++address) {
        const CodeMark mark = code.marks[address];
        if (!is_mark(mark)) continue;
        const auto at = static_cast<uint16_t>(address);
        const OpcodeForm& opcode = opcode_forms[image.bytes[address]];
        if (mark == CodeMark::illegal) {
            lines.push_back({at, 1, LineKind::bytes, "illegal opcode, reached as code"});
            continue;
        }
        // The bytes up to the next mark, at most the instruction's length.
        uint32_t end = address + 1;
        while (end < address + opcode.length && end < chip_address_count &&
               image.present[end] && !is_mark(code.marks[end])) {
            ++end;
        }
        const auto length = static_cast<uint8_t>(end - address);
        const std::string name = mc6805::row_of(opcode.mnemonic).name;
        if (mark == CodeMark::cut_off) {
            lines.push_back({at, length, LineKind::bytes,
                             name + " of " + std::to_string(opcode.length) +
                                 " bytes, cut off by the image's end"});
        } else if (length < opcode.length) {
            lines.push_back({at, length, LineKind::bytes,
                             "would be " + instruction_words(image, at) + ", but " + hex4(end) +
                                 " starts another instruction"});
        } else {
            lines.push_back({at, length, LineKind::instruction, ""});
        }
        address = end - 1;
    }
    return lines;
}

namespace {

struct DataPlanner {
    const MemoryImage& image;
    const std::array<ForcedKind, chip_address_count>& forced;
    const AddressFlags& line_starts;
    std::vector<PlannedLine>& lines;

    // The end (exclusive) of the data line that may start at `address`
    // before `limit`: a line start, or a change of the user's reading, ends it.
    uint32_t stretch(uint32_t address, uint32_t limit) const {
        uint32_t end = address + 1;
        while (end < limit && !line_starts[end] && forced[end] == forced[address]) ++end;
        return end;
    }

    void words(uint32_t address, uint32_t end) {
        while (address + 1 < end) {
            lines.push_back({static_cast<uint16_t>(address), 2, LineKind::words, ""});
            address += 2;
        }
        if (address < end) lines.push_back({static_cast<uint16_t>(address), 1, LineKind::bytes, ""});
    }

    // FCC for printable runs of at least `shortest_run` (0: none), FCB
    // lines between them. Unless the user asked for text (`wordy` false), a
    // run is text only when it reads like words: four letters, digits or
    // blanks at least, and three quarters of it (a table of segment patterns
    // is printable too).
    void text_and_bytes(uint32_t address, uint32_t end, int shortest_run, bool wordy) {
        auto text_at = [&](uint32_t at) {
            const int run = printable_run(image, at, end);
            if (shortest_run == 0 || run < shortest_run) return 0;
            if (!wordy) return run;
            int words = 0;
            for (int k = 0; k < run; ++k) words += is_wordlike(image.bytes[at + uint32_t(k)]);
            return words >= fcc_shortest_run && 4 * words >= 3 * run ? run : 0;
        };
        while (address < end) {
            const int run = text_at(address);
            if (run > 0) {
                const int length = std::min(run, fcc_characters_per_line);
                lines.push_back({static_cast<uint16_t>(address), static_cast<uint8_t>(length),
                                 LineKind::text, ""});
                address += static_cast<uint32_t>(length);
                continue;
            }
            uint32_t stop = address + 1;
            while (stop < end && stop < address + fcb_items_per_line && text_at(stop) == 0) {
                ++stop;
            }
            lines.push_back({static_cast<uint16_t>(address), static_cast<uint8_t>(stop - address),
                             LineKind::bytes, ""});
            address = stop;
        }
    }

    void stretch_lines(uint32_t address, uint32_t end) {
        switch (forced[address]) {
            case ForcedKind::words:
                words(address, end);
                break;
            case ForcedKind::text:
                text_and_bytes(address, end, 1, false);
                break;
            case ForcedKind::data:
                text_and_bytes(address, end, 0, false);
                break;
            case ForcedKind::none:
                text_and_bytes(address, end, fcc_shortest_run, true);
                break;
        }
    }

    // The data lines of [address, limit): the image's bytes there, no code.
    void gap(uint32_t address, uint32_t limit) {
        while (address < limit) {
            if (!image.present[address]) {
                ++address;
                continue;
            }
            uint32_t run_end = address;
            while (run_end < limit && image.present[run_end]) ++run_end;
            const uint32_t end = stretch(address, run_end);
            stretch_lines(address, end);
            address = end;
        }
    }
};

}  // namespace

std::vector<PlannedLine> plan_lines(const MemoryImage& image,
                                    const std::vector<PlannedLine>& code_lines,
                                    const std::array<ForcedKind, chip_address_count>& forced,
                                    const AddressFlags& line_starts) {
    std::vector<PlannedLine> lines;
    DataPlanner planner{image, forced, line_starts, lines};
    uint32_t address = 0;
    for (const PlannedLine& line : code_lines) {
        planner.gap(address, line.address);
        lines.push_back(line);
        address = line.address + line.length;
    }
    planner.gap(address, chip_address_count);
    return lines;
}
