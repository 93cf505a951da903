// The monitor's dialogs: what each received key does, by the dialog the
// monitor is in.
#include <iterator>

#include "base/hex.h"
#include "unit/monitor.h"
#include "unit/monitor_text.h"

namespace sim {

namespace {

enum class EntryStep : uint8_t { typing, finished, cancelled };

// Takes one key of a hex entry: digits up to the limit are echoed, BS takes
// the last one back, CR finishes, ESC cancels; other keys are ignored.
EntryStep take_entry_key(Unit& unit, uint8_t key) {
    HexEntry& entry = unit.entry;
    if (key == byte_cr) return EntryStep::finished;
    if (key == byte_esc) return EntryStep::cancelled;
    if (key == byte_bs && entry.digits > 0) {
        entry.value = static_cast<uint16_t>(entry.value >> 4);
        --entry.digits;
        unit.output += "\b \b";
        return EntryStep::typing;
    }
    const int digit = upper_hex_value(key);
    if (digit >= 0 && entry.digits < entry.max_digits) {
        entry.value = static_cast<uint16_t>(entry.value << 4 | digit);
        ++entry.digits;
        unit.output += static_cast<char>(key);
    }
    return EntryStep::typing;
}

// A key that is no choice of a letter menu: "?" and the prompt.
void refuse(Unit& unit) {
    append_line(unit.output, "?");
    monitor_to_prompt(unit);
}

int breakpoint_index_of(uint8_t key) {
    return key >= '1' && key <= '3' ? key - '1' : -1;
}

void at_prompt(Unit& unit, uint8_t key) {
    // CR and ESC only ask again; they are no commands.
    if (key == byte_cr || key == byte_esc) return monitor_to_prompt(unit);
    if (!monitor_start_command(unit, key)) refuse(unit);
}

void ask_delete_number(Unit& unit) {
    append_line(unit.output, "DELETE BREAKPOINT NR:");
    unit.dialog = Dialog::delete_number;
}

void at_delete_menu(Unit& unit, uint8_t key) {
    if (key == byte_esc) return monitor_to_prompt(unit);
    if (key != 'B') return refuse(unit);
    unit.output += static_cast<char>(key);
    ask_delete_number(unit);
}

void at_delete_number(Unit& unit, uint8_t key) {
    if (key == byte_esc) return monitor_to_prompt(unit);
    const int index = breakpoint_index_of(key);
    if (index < 0) return;
    unit.chosen = static_cast<uint8_t>(index);
    unit.output += static_cast<char>(key);
    unit.output += " CONFIRM:";
    unit.dialog = Dialog::delete_confirm;
}

void at_delete_confirm(Unit& unit, uint8_t key) {
    if (key == byte_esc) return monitor_to_prompt(unit);
    if (key != byte_cr) return;
    unit.breakpoint_set[unit.chosen] = false;
    unit.output += "\r\nBREAKPOINT ";
    unit.output += static_cast<char>('1' + unit.chosen);
    unit.output += " DELETED";
    ask_delete_number(unit);
}

void at_set_number(Unit& unit, uint8_t key) {
    if (key == byte_esc) return monitor_to_prompt(unit);
    const int index = breakpoint_index_of(key);
    if (index < 0) return;
    unit.chosen = static_cast<uint8_t>(index);
    unit.output += static_cast<char>(key);
    unit.output += " ADR:";
    monitor_start_entry(unit, Dialog::set_address, 3);
}

void at_set_address(Unit& unit, uint8_t key) {
    const EntryStep step = take_entry_key(unit, key);
    if (step == EntryStep::typing) return;
    if (step == EntryStep::finished && unit.entry.digits > 0) {
        // Three hex digits can name 0x800-0xFFF; like the part's 11 address
        // lines, the unit takes the low 11 bits and shows what it set.
        const auto address = static_cast<uint16_t>(unit.entry.value & address_mask);
        unit.breakpoints[unit.chosen] = address;
        unit.breakpoint_set[unit.chosen] = true;
        unit.output += "\r\nBREAKPOINT ";
        unit.output += static_cast<char>('1' + unit.chosen);
        unit.output += " AT ";
        append_hex(unit.output, address, 3);
    }
    monitor_to_prompt(unit);
}

void show_memory_line(Unit& unit) {
    unit.output += new_line;
    append_hex(unit.output, unit.memory_address, 3);
    unit.output += ' ';
    append_hex(unit.output, cpu_read(unit.cpu, unit.memory_address), 2);
    unit.output += ':';
    monitor_start_entry(unit, Dialog::memory_value, 2);
}

void at_memory_address(Unit& unit, uint8_t key) {
    const EntryStep step = take_entry_key(unit, key);
    if (step == EntryStep::typing) return;
    if (step == EntryStep::cancelled || unit.entry.digits == 0) return monitor_to_prompt(unit);
    unit.memory_address = static_cast<uint16_t>(unit.entry.value & address_mask);
    show_memory_line(unit);
}

void at_memory_value(Unit& unit, uint8_t key) {
    const EntryStep step = take_entry_key(unit, key);
    if (step == EntryStep::typing) return;
    if (step == EntryStep::cancelled) return monitor_to_prompt(unit);
    if (unit.entry.digits > 0) {
        cpu_store_by_unit(unit.cpu, unit.memory_address, static_cast<uint8_t>(unit.entry.value));
    }
    // After 0x7FF the dialog goes on at 0x000, as the address lines wrap.
    unit.memory_address = static_cast<uint16_t>((unit.memory_address + 1) & address_mask);
    show_memory_line(unit);
}

struct RegisterRow {
    char key;
    const char* question;
    uint8_t digits;
};
constexpr RegisterRow register_table[] = {
    {'P', "PC:", 3}, {'A', "A:", 2}, {'X', "X:", 2}, {'C', "C:", 2}, {'S', "S:", 2},
};

void at_register_menu(Unit& unit, uint8_t key) {
    if (key == byte_esc) return monitor_to_prompt(unit);
    for (const RegisterRow& row : register_table) {
        if (row.key != key) continue;
        unit.chosen = key;
        unit.output += static_cast<char>(key);
        append_line(unit.output, row.question);
        return monitor_start_entry(unit, Dialog::register_value, row.digits);
    }
    refuse(unit);
}

void set_register(Cpu& cpu, uint8_t which, uint16_t value) {
    switch (which) {
        case 'P':
            cpu.pc = value & address_mask;
            break;
        case 'A':
            cpu.a = static_cast<uint8_t>(value);
            break;
        case 'X':
            cpu.x = static_cast<uint8_t>(value);
            break;
        // The top three bits of CC always read 1, and SP can only point
        // into the stack page 0x60-0x7F.
        case 'C':
            cpu.cc = static_cast<uint8_t>(value | cc_always_set);
            break;
        case 'S':
            cpu.sp = static_cast<uint8_t>(stack_bottom | (value & 0x1F));
            break;
        default:
            break;
    }
}

void at_register_value(Unit& unit, uint8_t key) {
    const EntryStep step = take_entry_key(unit, key);
    if (step == EntryStep::typing) return;
    if (step == EntryStep::finished && unit.entry.digits > 0) {
        set_register(unit.cpu, unit.chosen, unit.entry.value);
    }
    monitor_to_prompt(unit);
}

void at_execute_menu(Unit& unit, uint8_t key) {
    if (key == byte_esc) return monitor_to_prompt(unit);
    if (key != 'R' && key != 'S') return refuse(unit);
    unit.output += static_cast<char>(key);
    if (key == 'S') return monitor_single_step(unit);
    unit.output += "\r\nRUNNING FROM ";
    append_hex(unit.output, unit.cpu.pc, 3);
    monitor_start_run(unit);
}

// Loading, the upload wait and a running program take raw bytes before any
// dialog does (monitor_take_byte); they have no key handler.
void raw_bytes_only(Unit&, uint8_t) {}

using DialogHandler = void (*)(Unit&, uint8_t);

// The handler of each dialog, in the order of the Dialog enum (checked below).
struct DialogEntry {
    Dialog dialog;
    DialogHandler handler;
};
constexpr DialogEntry dialog_handlers[] = {
    {Dialog::prompt, at_prompt},
    {Dialog::delete_menu, at_delete_menu},
    {Dialog::delete_number, at_delete_number},
    {Dialog::delete_confirm, at_delete_confirm},
    {Dialog::set_number, at_set_number},
    {Dialog::set_address, at_set_address},
    {Dialog::memory_address, at_memory_address},
    {Dialog::memory_value, at_memory_value},
    {Dialog::register_menu, at_register_menu},
    {Dialog::register_value, at_register_value},
    {Dialog::execute_menu, at_execute_menu},
    {Dialog::loading, raw_bytes_only},
    {Dialog::upload_wait, raw_bytes_only},
    {Dialog::running, raw_bytes_only},
};
static_assert(std::size(dialog_handlers) == dialog_count);

constexpr bool handlers_follow_dialogs() {
    for (size_t i = 0; i < std::size(dialog_handlers); ++i) {
        if (static_cast<size_t>(dialog_handlers[i].dialog) != i) return false;
    }
    return true;
}
static_assert(handlers_follow_dialogs());

uint8_t upper_case(uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 'a' + 'A') : byte;
}

}  // namespace

void monitor_to_prompt(Unit& unit) {
    append_prompt(unit.output);
    unit.dialog = Dialog::prompt;
}

void monitor_start_entry(Unit& unit, Dialog dialog, uint8_t max_digits) {
    unit.entry = {0, 0, max_digits};
    unit.dialog = dialog;
}

void monitor_take_byte(Unit& unit, uint8_t byte) {
    switch (unit.dialog) {
        case Dialog::loading:
            unit.load_deadline = unit.now + load_silence_limit;
            if (object_loader_take(unit.loader, unit.cpu, byte)) monitor_finish_load(unit);
            return;
        case Dialog::upload_wait:
            if (byte == upload_request_byte) monitor_send_upload(unit);
            return;
        case Dialog::running:
            return;  // only a break stops a program
        default:
            break;
    }
    // An extended PC key arrives as 0x00 and its scan code: neither is a key
    // of the unit. Other bytes from 0x80 up are control bytes, not keys.
    if (unit.scan_code_follows) {
        unit.scan_code_follows = false;
        return;
    }
    if (byte == 0x00) {
        unit.scan_code_follows = true;
        return;
    }
    if (byte >= 0x80) return;
    dialog_handlers[static_cast<size_t>(unit.dialog)].handler(unit, upper_case(byte));
}

}  // namespace sim
