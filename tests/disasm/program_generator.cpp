#include "program_generator.h"

#include <cstdio>
#include <vector>

#include "base/instruction_set.h"

namespace {

using mc6805::AddressingMode;
using mc6805::Mnemonic;

// Bytes of each column's form, the opcode included.
constexpr uint8_t column_length[] = {2, 2, 3, 3, 2, 1, 1, 2};

bool is_control(Mnemonic m) {
    const auto& row = mc6805::row_of(m);
    if (row.opcode[mc6805::column_of(AddressingMode::relative)] != mc6805::no_opcode) return true;
    switch (m) {
        case Mnemonic::BRSET:
        case Mnemonic::BRCLR:
        case Mnemonic::JMP:
        case Mnemonic::JSR:
        case Mnemonic::RTS:
        case Mnemonic::RTI:
        case Mnemonic::SWI:
            return true;
        default:
            return false;
    }
}

struct Writer {
    std::mt19937& random;
    std::string source;
    std::set<uint16_t> code;
    uint32_t location = 0x80;
    std::vector<std::string> data_labels;  // tables an operand may name

    uint32_t pick(uint32_t limit) { return static_cast<uint32_t>(random() % limit); }

    std::string hex(uint32_t value, int digits) {
        char text[12];
        std::snprintf(text, sizeof text, "$%0*X", digits, value);
        return text;
    }

    void line(const std::string& label, const std::string& mnemonic, const std::string& operand,
              uint32_t length, bool is_code) {
        source += label + std::string(label.size() < 8 ? 8 - label.size() : 1, ' ') + mnemonic +
                  std::string(mnemonic.size() < 5 ? 5 - mnemonic.size() : 1, ' ') + operand + "\n";
        if (is_code) code.insert(static_cast<uint16_t>(location));
        location += length;
    }

    // An operand of `column`, naming a data table at times.
    std::string operand(AddressingMode column) {
        const bool named = !data_labels.empty() && pick(3) == 0;
        const std::string name = named ? data_labels[pick(uint32_t(data_labels.size()))] : "";
        switch (column) {
            case AddressingMode::immediate:
                return "#" + hex(pick(256), 2);
            case AddressingMode::direct:
                return "<" + hex(pick(256), 2);
            case AddressingMode::extended:
                return named ? name : hex(pick(0x10000), 4);
            case AddressingMode::indexed16:
                return (named ? name : hex(pick(0x10000), 4)) + ",X";
            case AddressingMode::indexed8:
                return "<" + hex(pick(256), 2) + ",X";
            case AddressingMode::indexed0:
                return ",X";
            default:
                return "";
        }
    }

    // One instruction of `row` in `column` (bit rows: a bit form).
    // `bit`: the bit of a bit form, or -1 for one at random.
    void straight(const mc6805::InstructionRow& row, size_t column, const std::string& label = "",
                  int bit = -1) {
        if (mc6805::is_bit_row(row.mnemonic)) {
            const uint32_t n = bit >= 0 ? uint32_t(bit) : pick(8);
            line(label, row.name, std::to_string(n) + "," + hex(pick(256), 2), 2, true);
            return;
        }
        line(label, row.name, operand(mc6805::mode_of_column(column)), column_length[column], true);
    }

    void random_straight() {
        for (;;) {
            const auto& row = mc6805::instruction_table[pick(uint32_t(mc6805::instruction_count))];
            if (is_control(row.mnemonic)) continue;
            const size_t column = pick(uint32_t(mc6805::column_count));
            if (row.opcode[column] == mc6805::no_opcode) continue;
            straight(row, column);
            return;
        }
    }

    void data_table(const std::string& label, const std::vector<std::string>& routines) {
        switch (pick(3)) {
            case 0: {
                const uint32_t count = 1 + pick(6);
                std::string items;
                for (uint32_t k = 0; k < count; ++k) items += (k ? " " : "") + hex(pick(256), 2);
                line(label, "FCB", items, count, false);
                break;
            }
            case 1: {
                static const char* texts[] = {"HELLO", "PORT B", "ERR 2", "OK", "12:00"};
                const std::string text = texts[pick(5)];
                line(label, "FCC", "/" + text + "/", uint32_t(text.size()), false);
                break;
            }
            default: {
                std::string items;
                for (size_t k = 0; k < routines.size(); ++k) items += (k ? " " : "") + routines[k];
                line(label, "FDB", items, uint32_t(2 * routines.size()), false);
                break;
            }
        }
        data_labels.push_back(label);
    }
};

}  // namespace

GeneratedProgram generate_program(std::mt19937& random, bool every_form) {
    Writer w{random, "", {}, 0x80, {}};
    // Each routine's instructions: every form once, or a few at random.
    struct Form {
        size_t row;
        size_t column;
        int bit;
    };
    std::vector<std::vector<Form>> bodies;
    if (every_form) {
        std::vector<Form> all;
        for (size_t r = 0; r < mc6805::instruction_count; ++r) {
            const auto& row = mc6805::instruction_table[r];
            if (is_control(row.mnemonic)) continue;
            for (size_t c = 0; c < mc6805::column_count; ++c) {
                if (row.opcode[c] == mc6805::no_opcode) continue;
                const bool bits = mc6805::is_bit_row(row.mnemonic);
                for (int bit = 0; bit < (bits ? 8 : 1); ++bit)
                    all.push_back({r, c, bits ? bit : -1});
            }
        }
        for (size_t k = 0; k < all.size(); k += 40) {
            bodies.emplace_back(all.begin() + long(k),
                                all.begin() + long(std::min(k + 40, all.size())));
        }
    } else {
        for (uint32_t k = 0, n = 2 + w.pick(6); k < n; ++k) bodies.push_back({});
    }
    std::vector<std::string> routines;
    for (size_t k = 0; k < bodies.size(); ++k) routines.push_back("R" + std::to_string(k));

    w.source += "* generated\n        ORG  $80\n";
    // Main: every routine called, through each JSR form in turn, then SWI,
    // the jump through the table, and the idle loop.
    // A routine in the first page, for the direct forms of JSR and JMP.
    w.line("NEAR", "BRA", "NEARX", 2, true);
    w.line("NEARX", "JMP", "<NEARY", 2, true);
    w.line("NEARY", "RTS", "", 1, true);
    w.line("MAIN", "RSP", "", 1, true);
    w.line("", "CLRX", "", 1, true);
    w.line("", "BSR", "NEAR", 2, true);
    const char* forms[] = {"ext", "ix2", "bsr", "ix"};
    for (size_t k = 0; k < routines.size(); ++k) {
        const std::string form = forms[k % 4];
        if (form == "ix2") {
            // Where X points is not known from the code: a direct call too.
            w.line("", "JSR", routines[k] + ",X", 3, true);
            w.line("", "JSR", routines[k], 3, true);
        } else if (form == "bsr" && k == 0 && !every_form) {
            w.line("", "BSR", routines[k], 2, true);  // R0 follows main closely
        } else if (form == "ix") {
            // X holds the routine's address only when it is below 100: call it
            // directly too, so that it is reached however X stands.
            w.line("", "JSR", ",X", 1, true);
            w.line("", "JSR", routines[k], 3, true);
        } else {
            w.line("", "JSR", routines[k], 3, true);
        }
    }
    w.line("", "JSR", "<NEAR", 2, true);
    static const char* branches[] = {"BHI",  "BLS", "BCC", "BCS", "BNE", "BEQ", "BHCC",
                                     "BHCS", "BPL", "BMI", "BMC", "BMS", "BIL", "BIH"};
    if (every_form) {
        // Each branch and each bit test to the next instruction; the indexed
        // JSR and JMP forms the routines below do not have.
        for (const char* branch : branches) w.line("", branch, "*+2", 2, true);
        for (int bit = 0; bit < 8; ++bit) {
            w.line("", "BRSET", std::to_string(bit) + ",$10,*+3", 3, true);
            w.line("", "BRCLR", std::to_string(bit) + ",$10,*+3", 3, true);
        }
        w.line("", "JSR", "<$00,X", 2, true);
        w.line("", "JSR", "JX0", 3, true);
        w.line("", "JSR", "JX1", 3, true);
    }
    w.line("", "SWI", "", 1, true);
    w.line("", "BRN", "*", 2, true);
    w.line("", "JSR", "DISP", 3, true);
    w.line("", "JMP", "IDLE", 3, true);
    w.line("IDLE", "BRA", "IDLE", 2, true);
    if (every_form) {
        w.line("JX0", "JMP", ",X", 1, true);
        w.line("JX1", "JMP", "<$00,X", 2, true);
    }
    for (size_t k = 0; k < routines.size(); ++k) {
        if (w.pick(2) == 0 || k == 0) w.data_table("T" + std::to_string(k), routines);
        const std::string end = routines[k] + "E";
        bool first = true;
        auto label = [&] {
            const std::string l = first ? routines[k] : "";
            first = false;
            return l;
        };
        if (every_form) {
            for (const Form& f : bodies[k]) {
                w.straight(mc6805::instruction_table[f.row], f.column, label(), f.bit);
            }
        } else {
            w.line(label(), "NOP", "", 1, true);
            for (uint32_t n = w.pick(10); n > 0; --n) w.random_straight();
        }
        // A branch and a bit test to the routine's end.
        w.line("", branches[w.pick(14)], end, 2, true);
        w.line("", w.pick(2) ? "BRSET" : "BRCLR", std::to_string(w.pick(8)) + ",$10," + end, 3,
               true);
        w.line(end, "RTS", "", 1, true);
    }
    // The dispatcher: a jump through a table of jumps whose targets the code does not tell.
    w.line("DISP", "LDX", "#2", 2, true);
    w.line("", "JMP", "JTAB,X", 3, true);
    w.line("JTAB", "JMP", routines[0], 3, false);
    w.line("", "JMP", routines.back(), 3, false);
    // Handlers reached only through the vectors.
    w.line("TIMER", "BCLR", "7,$09", 2, true);
    w.line("", "RTI", "", 1, true);
    w.line("IRQ", "INC", "<$10", 2, true);
    w.line("", "RTI", "", 1, true);
    w.line("SWIH", "DEC", "<$11", 2, true);
    w.line("", "RTI", "", 1, true);
    w.source += "        ORG  $7F8\n        FDB  TIMER IRQ SWIH MAIN\n        END\n";
    return {w.source, w.code};
}
