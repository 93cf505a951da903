// The execution script of EXEC: 28 steps, each a byte to send and the reply
// awaited before the next step. It resets the unit, clears it, lets it load
// the object, deletes the breakpoints, reads the reset vector at 7FE and 7FF,
// sets the PC to it and runs the program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/ascii.h"
#include "link/link_state.h"

struct ScriptStep {
    uint8_t send;   // the key sent (a space and Ctrl-B send the long and short break)
    uint8_t await;  // the reply that lets the next step go
    // The line the reply must show, its two hex digits and ':' following:
    // the digits are collected from it and from nothing else.
    const char* reads = nullptr;
};

// Awaits: ':' and then the first two captured characters are collected.
constexpr uint8_t await_prompt_then_collect = 0xFF;
// Awaits: the unit's echo of the collected digit sent (set when the step is taken).
constexpr uint8_t await_digit_echo = 0xFE;
// Awaits nothing: the script ends with this step.
constexpr uint8_t script_end = 0;
// Sends: the 2nd, 3rd or 4th collected digit.
constexpr uint8_t send_second_digit = 0xFF;
constexpr uint8_t send_third_digit = 0xFE;
constexpr uint8_t send_fourth_digit = 0xFD;

constexpr ScriptStep exec_script[] = {
    {byte_blank, ':'},                             // 1  long break: the unit resets
    {'C', ':'},                                    // 2  clear the memory
    {'L', ':'},                                    // 3  load: the unit asks for the object
    {ctrl_b, ':'},                                 // 4  short break
    {'D', ':'},                                    // 5  delete ...
    {'B', ':'},                                    // 6  ... breakpoint
    {'1', ':'},                                    // 7  number 1
    {byte_cr, ':'},                                // 8  confirmed
    {'2', ':'},                                    // 9  number 2
    {byte_cr, ':'},                                // 10 confirmed
    {'3', ':'},                                    // 11 number 3
    {byte_cr, ':'},                                // 12 confirmed
    {byte_esc, ':'},                               // 13 back to the prompt
    {'M', ':'},                                    // 14 memory at ...
    {'7', '7'},                                    // 15 ... 7
    {'F', 'F'},                                    // 16 ... F
    {'E', 'E'},                                    // 17 ... E
    {byte_cr, await_prompt_then_collect, "7FE "},  // 18 "7FE hh:": the high byte
    {byte_cr, await_prompt_then_collect, "7FF "},  // 19 "7FF hh:": the low byte
    {byte_esc, ':'},                               // 20 back to the prompt
    {'R', ':'},                                    // 21 registers
    {'P', ':'},                                    // 22 the PC
    {send_second_digit, await_digit_echo},         // 23 the reset vector's
    {send_third_digit, await_digit_echo},          // 24 last three digits
    {send_fourth_digit, await_digit_echo},         // 25 (an 11-bit address)
    {byte_cr, ':'},                                // 26 set
    {'V', ':'},                                    // 27 execute ...
    {'R', script_end},                             // 28 ... run
};
constexpr size_t exec_script_length = 28;
static_assert(sizeof exec_script / sizeof exec_script[0] == exec_script_length);
