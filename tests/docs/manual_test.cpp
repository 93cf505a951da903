// The user's manual keeps the tables the program holds: the editor's keys,
// the instructions with their opcodes, the assembler's messages and the
// unit's commands. Each table stands in docs/manual.md between the lines
// "<!-- table: NAME -->" and "<!-- end table -->", and must read exactly as
// it is made here from the program's own tables; a failure prints the table
// as it should read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "assembler/error_codes.h"
#include "assembler/messages.h"
#include "assembler/mnemonic_table.h"
#include "assembler/opcode_table.h"
#include "editor/editor_keys.h"
#include "unit/sim_link.h"
#include "unit/unit.h"

namespace {

std::string manual_text() {
    std::ifstream in(QUILLMOR_MANUAL, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines between the table's markers; empty when the markers are missing.
std::string manual_table(const std::string& name) {
    const std::string text = manual_text();
    const std::string start = "<!-- table: " + name + " -->\n";
    const size_t begin = text.find(start);
    if (begin == std::string::npos) return std::string();
    const size_t first = begin + start.size();
    const size_t end = text.find("<!-- end table -->", first);
    if (end == std::string::npos) return std::string();
    return text.substr(first, end - first);
}

std::string hex_byte(int value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

std::string editor_keys_table() {
    std::string table = "| Key | What it does | In VISU ASM |\n|---|---|---|\n";
    for (const EditorKey& key : editor_key_table) {
        const bool edits = (key.flags & key_edit_only) != 0;
        table += std::string("| ") + key.name + " | " + key.help + " | " + (edits ? "no" : "yes") +
                 " |\n";
    }
    return table;
}

// The columns of the opcode table as the source writes the operand.
constexpr const char* mode_headings[column_count] = {"`#n`",   "`<n`", "`n`",  "`n,X`",
                                                     "`<n,X`", "`,X`", "none", "branch"};

// The bit forms: the opcode for bit n is the row's base plus 2 n.
std::string bit_instructions_table() {
    std::string table = "| Mnemonic | Opcode for bit n |\n|---|---|\n";
    for (int index = first_instruction_index; index <= statement_bclr; ++index) {
        table += "| " + std::string(mnemonic_table[index - 1]) + " | " +
                 hex_byte(opcode_row(index).cells[column_of(AddressingMode::immediate)]) +
                 " + 2n |\n";
    }
    return table;
}

std::string instructions_table() {
    std::string table = "| Mnemonic |";
    std::string rule = "|---|";
    for (const char* heading : mode_headings) {
        table += std::string(" ") + heading + " |";
        rule += "---|";
    }
    table += "\n" + rule + "\n";
    for (int index = statement_bclr + 1; index <= last_instruction_index; ++index) {
        const OpcodeRow& row = opcode_row(index);
        table += "| " + std::string(mnemonic_table[index - 1]) + " |";
        for (size_t column = 0; column < column_count; ++column) {
            const OpcodeCell cell = row.cells[column];
            table += cell == not_available ? std::string("  |") : " " + hex_byte(cell) + " |";
        }
        table += "\n";
    }
    return table;
}

// The table of messages, each row's cause left to the manual's own words:
// "| ERC(k) | MESSAGE |" must begin each row, in the order of the codes.
std::string message_rows_of(const std::string& table) {
    std::string rows;
    std::istringstream lines(table);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
        if (++row <= 2) continue;  // the heading and its rule
        size_t bar = 0;
        // Up to the bar after the message: the third of the row.
        for (int cell = 0; cell < 2 && bar != std::string::npos; ++cell)
            bar = line.find('|', bar + 1);
        rows += line.substr(0, bar + 1) + "\n";
    }
    return rows;
}

std::string message_rows() {
    std::string rows;
    for (int code = 0; code < assembler_error_count; ++code) {
        const AssemblerMessage& message = message_of(code);
        if (message.words.empty()) continue;  // the empty entry is never shown
        rows += "| ERC(" + std::to_string(message.number) + ") | " + std::string(message.words) +
                " |\n";
    }
    return rows;
}

// The unit's help text, as its H command sends it.
std::string unit_commands_block() {
    static sim::Unit unit;
    sim::unit_reset_power_on(unit);
    sim::unit_receive_byte(unit, 'H');
    std::string sent;
    uint8_t byte;
    while (sim::unit_take_output(unit, &byte, 1) == 1) sent.push_back(static_cast<char>(byte));
    // The lines between the echo and the prompt, one per command.
    std::string block = "```\n";
    std::istringstream lines(sent);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 2) block += line + "\n";
    }
    return block + "```\n";
}

TEST(Manual, TheEditorKeysAreTheKeyTable) {
    EXPECT_EQ(manual_table("editor keys"), editor_keys_table()) << editor_keys_table();
}

TEST(Manual, TheInstructionsAreTheOpcodeTable) {
    EXPECT_EQ(manual_table("bit instructions"), bit_instructions_table())
        << bit_instructions_table();
    EXPECT_EQ(manual_table("instructions"), instructions_table()) << instructions_table();
}

TEST(Manual, TheMessagesAreTheAssemblersMessageTable) {
    const std::string table = manual_table("assembler messages");
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(message_rows_of(table), message_rows()) << message_rows();
}

TEST(Manual, TheUnitsCommandsAreItsHelpText) {
    EXPECT_EQ(manual_table("unit commands"), unit_commands_block()) << unit_commands_block();
}

}  // namespace
