// The generator of random programs for the differential runs.
#include "random_programs.h"

#include <vector>

namespace unit_test {
namespace {

constexpr uint16_t loop_counter = 0x5F;       // reserved for the bounded loops
constexpr uint16_t direct_subroutine = 0xC0;  // reachable by JSR <addr
constexpr int max_branch_distance = 120;

std::string hex(int number) {
    static const char digits[] = "0123456789ABCDEF";
    auto value = static_cast<unsigned>(number);
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return "0x" + text;
}

// One piece of the program body: source lines and their size in bytes.
struct Item {
    std::string text;
    int size = 0;
    int branch = 0;             // 0, or the size of the branch whose target is still open
    std::string branch_prefix;  // the branch instruction up to its target
    std::string branch_suffix;
    int target = -1;
};

struct Generator {
    std::mt19937& random;
    int label_count = 0;

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    template <size_t n>
    const char* one_of(const char* const (&names)[n]) {
        return names[pick(0, n - 1)];
    }

    uint16_t data_address() { return static_cast<uint16_t>(pick(data_first, loop_counter - 1)); }

    void line(Item& item, const std::string& text, int size) {
        item.text += "\t" + text + "\n";
        item.size += size;
    }

    // Which addressing forms of data an instruction may use: RMW
    // instructions have neither extended nor 16-bit offset forms; stores
    // leave out the 16-bit offset, which the HC08 writes to the unwrapped sum.
    enum class Forms { reads, stores, read_modify_write };

    // The operand of an instruction that reads or writes data, with an LDX
    // before the indexed forms so that the address lands in RAM.
    void data_operand(Item& item, const std::string& mnemonic, Forms forms) {
        const int last_form = forms == Forms::reads ? 4 : forms == Forms::stores ? 3 : 2;
        const uint16_t address = data_address();
        switch (pick(0, last_form)) {
            case 0:
                line(item, mnemonic + " *" + hex(address), 2);
                return;
            case 1:
                line(item, "ldx #" + hex(address), 2);
                line(item, mnemonic + " ,x", 1);
                return;
            case 2: {
                const int offset = pick(1, address);
                line(item, "ldx #" + hex(address - offset), 2);
                line(item, mnemonic + " " + hex(offset) + ",x", 2);
                return;
            }
            case 3: {
                // Extended: sdas6808 takes an address without "*" as one.
                // Reads may also come from the code.
                const bool from_code = forms == Forms::reads && chance(30);
                line(item, mnemonic + " " + hex(from_code ? pick(0x100, 0x7FF) : address), 3);
                return;
            }
            default: {
                // 16-bit offset; reads wrap past 0xFFFF on both machines.
                const int x = pick(address + 1, 0xFF);
                line(item, "ldx #" + hex(x), 2);
                line(item, mnemonic + " " + hex(0x10000 - (x - address)) + ",x", 3);
                return;
            }
        }
    }

    void register_memory(Item& item) {
        static const char* const reads[] = {"lda", "ldx", "add", "adc", "sub", "sbc",
                                            "and", "ora", "eor", "cmp", "cpx", "bit"};
        const std::string mnemonic = one_of(reads);
        if (chance(35)) {
            line(item, mnemonic + " #" + hex(pick(0, 255)), 2);
            return;
        }
        data_operand(item, mnemonic, Forms::reads);
    }

    void store(Item& item) { data_operand(item, chance(70) ? "sta" : "stx", Forms::stores); }

    void read_modify_write(Item& item) {
        static const char* const operations[] = {"inc", "dec", "clr", "com", "neg", "rol",
                                                 "ror", "lsl", "lsr", "asr", "tst"};
        const std::string operation = one_of(operations);
        switch (pick(0, 2)) {
            case 0:
                line(item, operation + "a", 1);
                return;
            case 1:
                line(item, operation + "x", 1);
                return;
            default:
                data_operand(item, operation, Forms::read_modify_write);
                return;
        }
    }

    void control(Item& item) {
        static const char* const names[] = {"tax", "txa", "sec", "clc", "sei", "cli", "nop"};
        line(item, one_of(names), 1);
    }

    void bit_set_clear(Item& item) {
        line(item,
             std::string(chance(50) ? "bset #" : "bclr #") + std::to_string(pick(0, 7)) + ",*" +
                 hex(data_address()),
             2);
    }

    // An instruction without branches, for loop bodies and subroutines.
    void simple(Item& item) {
        switch (pick(0, 9)) {
            case 0:
            case 1:
            case 2:
            case 3:
                register_memory(item);
                return;
            case 4:
            case 5:
                read_modify_write(item);
                return;
            case 6:
                store(item);
                return;
            case 7:
                bit_set_clear(item);
                return;
            default:
                control(item);
                return;
        }
    }

    void forward_branch(Item& item) {
        static const char* const branches[] = {"bra", "brn", "bhi",  "bls",  "bcc", "bcs",
                                               "bne", "beq", "bhcc", "bhcs", "bpl", "bmi",
                                               "bmc", "bms", "bil",  "bih"};
        switch (pick(0, 5)) {
            case 0:
            case 1:
            case 2:
                item.branch_prefix = std::string("\t") + one_of(branches) + " ";
                item.branch = 2;
                return;
            case 3:
                item.branch_prefix = std::string("\t") + (chance(50) ? "brset #" : "brclr #") +
                                     std::to_string(pick(0, 7)) + ",*" + hex(data_address()) + ",";
                item.branch = 3;
                return;
            case 4:
                item.branch_prefix = "\tjmp ";
                item.branch = 3;
                return;
            default: {
                const int x = pick(0, 0xFF);
                line(item, "ldx #" + hex(x), 2);
                item.branch_prefix = "\tjmp ";
                item.branch_suffix = "-" + hex(x) + ",x";
                item.branch = 3;
                return;
            }
        }
    }

    void bounded_loop(Item& item) {
        const std::string label = "loop" + std::to_string(label_count++);
        line(item, "lda #" + std::to_string(pick(1, 4)), 2);
        line(item, "sta *" + hex(loop_counter), 2);
        item.text += label + ":\n";
        for (int i = pick(1, 4); i > 0; --i) simple(item);
        line(item, "dec *" + hex(loop_counter), 2);
        line(item, "bne " + label, 2);
    }

    void local_subroutine(Item& item) {
        const std::string label = "near" + std::to_string(label_count++);
        line(item, "bsr " + label, 2);
        line(item, "bra " + label + "_after", 2);
        item.text += label + ":\n";
        for (int i = pick(1, 3); i > 0; --i) simple(item);
        line(item, "rts", 1);
        item.text += label + "_after:\n";
    }

    void call(Item& item) {
        switch (pick(0, 5)) {
            case 0:
                local_subroutine(item);
                return;
            case 1:
                line(item, "jsr *" + hex(direct_subroutine), 2);
                return;
            case 2:
                line(item, "ldx #" + hex(direct_subroutine), 2);
                line(item, "jsr ,x", 1);
                return;
            case 3:
                line(item, "ldx #" + hex(direct_subroutine - 0x20), 2);
                line(item, "jsr 0x20,x", 2);
                return;
            case 4:
                line(item, "jsr far_subroutine", 3);
                return;
            default:
                line(item, "swi", 1);
                return;
        }
    }

    Item body_item() {
        Item item;
        const int kind = pick(0, 99);
        if (kind < 30) {
            register_memory(item);
        } else if (kind < 45) {
            read_modify_write(item);
        } else if (kind < 55) {
            store(item);
        } else if (kind < 62) {
            control(item);
        } else if (kind < 68) {
            bit_set_clear(item);
        } else if (kind < 84) {
            forward_branch(item);
        } else if (kind < 90) {
            bounded_loop(item);
        } else if (kind < 98) {
            call(item);
        } else {
            line(item, "rsp", 1);
        }
        return item;
    }

    // Gives every open branch a target later in the body, within reach.
    void choose_targets(std::vector<Item>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].branch == 0) continue;
            std::vector<size_t> reachable;
            int distance = 0;
            for (size_t j = i + 1; j <= items.size(); ++j) {
                reachable.push_back(j);
                if (j == items.size()) break;
                distance += items[j].size + items[j].branch;
                if (distance > max_branch_distance) break;
            }
            items[i].target = static_cast<int>(reachable[pick(0, static_cast<int>(reachable.size()) - 1)]);
        }
    }

    std::string subroutine_body() {
        Item item;
        for (int i = pick(1, 3); i > 0; --i) simple(item);
        return item.text;
    }

    std::string prologue() {
        Item item;
        const bool half_carry = chance(50);
        line(item, std::string("lda #") + (half_carry ? "0x0F" : "0x00"), 2);
        line(item, std::string("add #") + (half_carry ? "0x01" : "0x00"), 2);
        line(item, chance(50) ? "sei" : "cli", 1);
        line(item, chance(50) ? "sec" : "clc", 1);
        line(item, "lda #" + hex(pick(0, 255)), 2);
        line(item, "ldx #" + hex(pick(0, 255)), 2);
        return item.text;
    }

    std::string program() {
        std::vector<Item> items;
        for (int i = pick(10, 40); i > 0; --i) items.push_back(body_item());
        choose_targets(items);
        std::vector<bool> targeted(items.size() + 1, false);
        for (const Item& item : items) {
            if (item.target >= 0) targeted[item.target] = true;
        }
        std::string source = "\t.area CODE (ABS)\n\t.org 0x100\nstart:\n" + prologue();
        for (size_t i = 0; i <= items.size(); ++i) {
            if (targeted[i]) source += "t" + std::to_string(i) + ":\n";
            if (i == items.size()) break;
            source += items[i].text;
            if (items[i].branch) {
                source += items[i].branch_prefix + "t" + std::to_string(items[i].target) +
                          items[i].branch_suffix + "\n";
            }
        }
        source += "\tjmp end\nfar_subroutine:\n" + subroutine_body() + "\trts\n";
        // The handler sets I first: SWI sets it on the part, shc08 clears it.
        source += "swi_handler:\n\tsei\n" + subroutine_body() + "\trti\n";
        source += "\t.org " + hex(direct_subroutine) + "\n" + subroutine_body() + "\trts\n";
        source += "\t.org " + hex(program_end) + "\nend:\n\t.db 0x42\n";
        source += "\t.org " + hex(data_first) + "\n";
        for (int address = data_first; address <= data_last; ++address) {
            source += "\t.db " + hex(pick(0, 255)) + "\n";
        }
        // Vectors for the unit and, at the top of its 64 KB, for the HC08.
        for (const char* vectors : {"0x7FC", "0xFFFC"}) {
            source += std::string("\t.org ") + vectors + "\n\t.dw swi_handler\n\t.dw start\n";
        }
        return source;
    }
};

}  // namespace

std::string random_program(std::mt19937& random) {
    return Generator{random}.program();
}

}  // namespace unit_test
