// Every cell of the unit's opcode table against an independent assembler:
// sdas6808 assembles each instruction in each of its modes, and the bytes it
// writes must be the table's opcode and the mode's operand bytes.
#include <string>
#include <vector>

#include "chip/chip.h"
#include "chip/instruction_table.h"
#include "firmware_test/record_loader.h"
#include "tool_support.h"

using namespace sim;

namespace unit_test {
namespace {

constexpr uint16_t first_slot = 0x100;
constexpr uint16_t slot_size = 4;  // one instruction per slot, at most 3 bytes

struct Slot {
    std::string source;
    std::vector<uint8_t> bytes;  // what the assembler must write
};

std::string lower(const char* name) {
    std::string text = name;
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The operand written in sdas6808 syntax, and the bytes it assembles to
// after the opcode, for a slot at `address`.
void add_mode(std::vector<Slot>& slots, const std::string& name, AddressingMode mode,
              uint8_t opcode) {
    const auto address = static_cast<uint16_t>(first_slot + slot_size * slots.size());
    const auto back_to_slot = static_cast<uint8_t>(address - (address + 2));  // branch to itself
    switch (mode) {
        case AddressingMode::immediate:
            slots.push_back({name + " #0x12", {opcode, 0x12}});
            break;
        case AddressingMode::direct:
            slots.push_back({name + " *0x34", {opcode, 0x34}});
            break;
        case AddressingMode::extended:
            slots.push_back({name + " 0x0456", {opcode, 0x04, 0x56}});
            break;
        case AddressingMode::indexed16:
            slots.push_back({name + " 0x0567,x", {opcode, 0x05, 0x67}});
            break;
        case AddressingMode::indexed8:
            slots.push_back({name + " 0x78,x", {opcode, 0x78}});
            break;
        case AddressingMode::indexed0:
            slots.push_back({name + " ,x", {opcode}});
            break;
        case AddressingMode::inherent:
            slots.push_back({name, {opcode}});
            break;
        case AddressingMode::relative:
            slots.push_back({name + " .", {opcode, back_to_slot}});
            break;
        default:
            break;
    }
}

std::vector<Slot> every_cell() {
    std::vector<Slot> slots;
    for (const InstructionRow& row : instruction_table) {
        const std::string name = lower(row.name);
        if (is_bit_row(row.mnemonic)) {
            const bool branches =
                row.mnemonic == Mnemonic::BRSET || row.mnemonic == Mnemonic::BRCLR;
            for (int bit = 0; bit < 8; ++bit) {
                const auto opcode = static_cast<uint8_t>(row.opcode[0] + 2 * bit);
                const std::string operands = " #" + std::to_string(bit) + ",*0x3C";
                if (branches) {
                    slots.push_back({name + operands + ",.", {opcode, 0x3C, 0xFD}});
                } else {
                    slots.push_back({name + operands, {opcode, 0x3C}});
                }
            }
            continue;
        }
        for (size_t column = 0; column < column_count; ++column) {
            if (row.opcode[column] == no_opcode) continue;
            add_mode(slots, name, mode_of_column(column), static_cast<uint8_t>(row.opcode[column]));
        }
    }
    return slots;
}

TEST(OpcodeOracle, EveryCellAssemblesToTheTablesOpcodeWithSdas6808) {
    const std::string assembler = tool_path(QUILLMOR_SDAS6808, "sdas6808");
    const std::string linker = tool_path(QUILLMOR_SDLD6808, "sdld6808");
    ASSERT_FALSE(assembler.empty() || linker.empty());
    const std::vector<Slot> slots = every_cell();
    std::string source = "\t.area CODE (ABS)\n";
    for (size_t i = 0; i < slots.size(); ++i) {
        source += "\t.org " + std::to_string(first_slot + slot_size * i) + "\n\t" +
                  slots[i].source + "\n";
    }
    const std::string folder = make_temp_folder("opcodes");
    write_file(folder + "/cells.s", source);
    ASSERT_EQ(run_command("cd " + quoted(folder) + " && " + quoted(assembler) +
                          " -o cells.rel cells.s && " + quoted(linker) +
                          " -i cells.ihx cells.rel >/dev/null"),
              0);
    Cpu cpu;
    cpu_power_on(cpu);
    const RecordLoadResult loaded = load_record_text(cpu, read_file(folder + "/cells.ihx"));
    ASSERT_TRUE(loaded.ok) << loaded.message;
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(slots[i].source);
        const size_t address = first_slot + slot_size * i;
        for (size_t b = 0; b < slots[i].bytes.size(); ++b) {
            EXPECT_EQ(cpu.memory[address + b], slots[i].bytes[b]) << "byte " << b;
        }
        // Nothing more was written in the slot, so the size matches the mode.
        for (size_t b = slots[i].bytes.size(); b < slot_size; ++b) {
            EXPECT_EQ(cpu.memory[address + b], 0) << "byte " << b;
        }
    }
}

}  // namespace
}  // namespace unit_test
