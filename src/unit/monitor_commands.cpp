// The commands at the unit's ':' prompt. One table drives both the dispatch
// and the help text.
#include "unit/monitor.h"
#include "unit/monitor_text.h"

namespace sim {

namespace {

void clear_memory(Unit& unit) {
    for (uint32_t address = eprom_start; address <= eprom_end; ++address) {
        cpu_store_by_unit(unit.cpu, address, 0x00);
    }
    for (bool& set : unit.breakpoint_set) set = false;
    append_line(unit.output, "CLEARED");
    monitor_to_prompt(unit);
}

void load(Unit& unit) {
    unit.output += static_cast<char>(download_request_byte);
    object_loader_start(unit.loader);
    unit.load_deadline = unit.now + load_silence_limit;
    unit.dialog = Dialog::loading;
}

void delete_breakpoint(Unit& unit) {
    append_line(unit.output, "DELETE [B]REAKPOINT:");
    unit.dialog = Dialog::delete_menu;
}

void set_breakpoint(Unit& unit) {
    append_line(unit.output, "SET BREAKPOINT NR:");
    unit.dialog = Dialog::set_number;
}

void memory(Unit& unit) {
    append_line(unit.output, "ADR:");
    monitor_start_entry(unit, Dialog::memory_address, 3);
}

void registers(Unit& unit) {
    append_register_line(unit.output, unit.cpu);
    append_line(unit.output, "REG:");
    unit.dialog = Dialog::register_menu;
}

void execute(Unit& unit) {
    append_line(unit.output, "EXEC [R]UN [S]TEP:");
    unit.dialog = Dialog::execute_menu;
}

void upload(Unit& unit) {
    unit.output += static_cast<char>(upload_request_byte);
    unit.upload_deadline = unit.now + upload_answer_wait;
    unit.dialog = Dialog::upload_wait;
}

void help(Unit& unit);

struct CommandRow {
    char key;
    const char* help;  // one line of the help text; nullptr for an alias
    void (*start)(Unit&);
};

constexpr CommandRow command_table[] = {
    {'C', "C  CLEAR MEMORY 080-7FF AND BREAKPOINTS", clear_memory},
    {'L', "L  LOAD AN OBJECT STREAM", load},
    {'D', "D  DELETE [B]REAKPOINT", delete_breakpoint},
    {'B', "B  SET BREAKPOINT 1-3", set_breakpoint},
    {'M', "M  SHOW AND CHANGE MEMORY", memory},
    {'R', "R  SHOW AND CHANGE REGISTERS", registers},
    {'V', "V  EXECUTE, [R]UN OR [S]TEP", execute},
    {'U', "U  UPLOAD MEMORY AS S1 RECORDS", upload},
    {'H', "H  HELP, ALSO ?", help},
    {'?', nullptr, help},
};

void help(Unit& unit) {
    for (const CommandRow& row : command_table) {
        if (row.help != nullptr) append_line(unit.output, row.help);
    }
    monitor_to_prompt(unit);
}

}  // namespace

bool monitor_start_command(Unit& unit, uint8_t key) {
    for (const CommandRow& row : command_table) {
        if (row.key != key) continue;
        unit.output += static_cast<char>(key);  // the echo
        row.start(unit);
        return true;
    }
    return false;
}

}  // namespace sim
