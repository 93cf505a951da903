// Following the program's paths with a work list.
#include "disasm/code_finder.h"

#include "formats/instruction_text.h"

namespace {

constexpr uint16_t pc_mask = chip_address_count - 1;

using mc6805::Mnemonic;

// Whether the path goes on to the next instruction after this one.
bool falls_through(Mnemonic mnemonic) {
    switch (mnemonic) {
        case Mnemonic::BRA:
        case Mnemonic::JMP:
        case Mnemonic::RTS:
        case Mnemonic::RTI:
            return false;
        default:
            return true;
    }
}

struct Finder {
    const MemoryImage& image;
    const std::array<bool, chip_address_count>& not_code;
    CodeMap map;
    std::vector<uint16_t> work;

    // Three unprogrammed 00 bytes of a dump: BRSET 0,$00 to the next
    // instruction, which nobody writes; a path run off into the empty memory
    // would read them so for ever. (A BRSET 0 someone wrote starts with 00
    // too, but its address or target is not 00.)
    bool in_empty_memory(uint32_t address) const {
        for (uint32_t k = 0; k < 3; ++k) {
            if (address + k >= chip_address_count || !image.unprogrammed[address + k]) return false;
        }
        return true;
    }

    bool holds(uint32_t address) const {
        return address < chip_address_count && image.present[address] && !not_code[address];
    }

    void follow(uint16_t address) {
        const uint8_t* bytes = &image.bytes[address];
        const OpcodeForm& opcode = opcode_forms[bytes[0]];
        if (opcode.form == mc6805::AddressingMode::none) {
            map.marks[address] = CodeMark::illegal;
            return;
        }
        for (uint8_t k = 1; k < opcode.length; ++k) {
            if (!holds(address + k)) {
                map.marks[address] = CodeMark::cut_off;
                return;
            }
        }
        map.marks[address] = CodeMark::instruction;
        const auto next = static_cast<uint16_t>((address + opcode.length) & pc_mask);
        switch (opcode.form) {
            case mc6805::AddressingMode::relative:
                if (opcode.mnemonic != Mnemonic::BRN) {
                    work.push_back(branch_target(address, 2, bytes[1], pc_mask));
                }
                break;
            case mc6805::AddressingMode::bit_test_branch:
                work.push_back(branch_target(address, 3, bytes[2], pc_mask));
                break;
            case mc6805::AddressingMode::direct:
            case mc6805::AddressingMode::extended:
                if (opcode.mnemonic == Mnemonic::JMP || opcode.mnemonic == Mnemonic::JSR) {
                    const uint16_t target = opcode.form == mc6805::AddressingMode::direct
                                                ? bytes[1]
                                                : static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
                    work.push_back(target & pc_mask);
                }
                break;
            case mc6805::AddressingMode::indexed0:
            case mc6805::AddressingMode::indexed8:
            case mc6805::AddressingMode::indexed16:
                if (opcode.mnemonic == Mnemonic::JMP || opcode.mnemonic == Mnemonic::JSR) {
                    map.indexed_jump[address] = true;
                }
                break;
            default:
                break;
        }
        if (falls_through(opcode.mnemonic)) work.push_back(next);
    }

    void run() {
        while (!work.empty()) {
            const uint16_t address = work.back();
            work.pop_back();
            if (!holds(address) || map.marks[address] != CodeMark::none) continue;
            if (in_empty_memory(address)) continue;
            follow(address);
        }
    }
};

}  // namespace

CodeMap find_code(const MemoryImage& image, const std::vector<uint16_t>& entries,
                  const std::array<bool, chip_address_count>& not_code) {
    Finder finder{image, not_code, {}, {}};
    for (const uint16_t entry : entries) {
        if (entry < chip_address_count) finder.work.push_back(entry);
    }
    finder.run();
    return finder.map;
}

std::vector<uint16_t> vector_entries(const MemoryImage& image) {
    std::vector<uint16_t> entries;
    for (const ChipVector& vector : chip_vectors) {
        if (!image.present[vector.address] || !image.present[vector.address + 1u]) continue;
        // A vector a dump leaves unprogrammed points nowhere.
        if (image.unprogrammed[vector.address] && image.unprogrammed[vector.address + 1u]) continue;
        const auto word =
            static_cast<uint16_t>(image.bytes[vector.address] << 8 | image.bytes[vector.address + 1u]);
        entries.push_back(word & pc_mask);
    }
    return entries;
}
