// The MC68705P3's registers by the names its data sheet gives them, for the
// EQU lines of a disassembly.
#pragma once

#include <cstdint>

struct ChipRegister {
    uint16_t address;
    const char* name;
    const char* what;
};

inline constexpr ChipRegister chip_registers[] = {
    {0x000, "PORTA", "port A data"},
    {0x001, "PORTB", "port B data"},
    {0x002, "PORTC", "port C data"},
    {0x004, "DDRA", "port A data direction"},
    {0x005, "DDRB", "port B data direction"},
    {0x006, "DDRC", "port C data direction"},
    {0x008, "TDR", "timer data"},
    {0x009, "TCR", "timer control"},
    {0x00B, "PCR", "programming control"},
    {0x784, "MOR", "mask option"},
};
