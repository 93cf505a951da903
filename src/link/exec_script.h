// The execution script of EXEC: 28 steps, each a byte to send and the reply
// awaited before the next step. It resets the unit, clears it, lets it load
// the object, deletes the breakpoints, reads the reset vector at 7FE and 7FF,
// sets the PC to it and runs the program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/ascii.h"
#include "link/link_state.h"

// What a step sends.
enum class StepSend : uint8_t {
    key,              // its key (a space and Ctrl-B send the long and short break)
    collected_digit,  // a hex digit of the reset vector the script collected
};

// What lets the next step go.
enum class StepAwait : uint8_t {
    reply,                // the reply byte
    prompt_then_collect,  // ':', and then the first two captured characters are collected
    digit_echo,           // the unit's echo of the collected digit sent
    end,                  // nothing: the script ends with this step
};

struct ScriptStep {
    StepSend send;
    uint8_t key;  // StepSend::key: the key; collected_digit: the digit's index, 0 the first
    StepAwait await;
    uint8_t reply;  // StepAwait::reply: the byte awaited
    // The line the reply must show, its two hex digits and ':' following:
    // the digits are collected from it and from nothing else.
    const char* reads;
};

// A key sent and the reply awaited.
constexpr ScriptStep send_key(uint8_t key, uint8_t reply) {
    return {StepSend::key, key, StepAwait::reply, reply, nullptr};
}
// A key sent; the line `reads` and ':' awaited, two digits collected from it.
constexpr ScriptStep read_line(uint8_t key, const char* reads) {
    return {StepSend::key, key, StepAwait::prompt_then_collect, ':', reads};
}
// The collected digit `index` sent and its echo awaited.
constexpr ScriptStep send_digit(uint8_t index) {
    return {StepSend::collected_digit, index, StepAwait::digit_echo, 0, nullptr};
}
// The last key; nothing is awaited.
constexpr ScriptStep send_last_key(uint8_t key) {
    return {StepSend::key, key, StepAwait::end, 0, nullptr};
}

constexpr ScriptStep exec_script[] = {
    send_key(byte_blank, ':'),   // 1  long break: the unit resets
    send_key('C', ':'),          // 2  clear the memory
    send_key('L', ':'),          // 3  load: the unit asks for the object
    send_key(ctrl_b, ':'),       // 4  short break
    send_key('D', ':'),          // 5  delete ...
    send_key('B', ':'),          // 6  ... breakpoint
    send_key('1', ':'),          // 7  number 1
    send_key(byte_cr, ':'),      // 8  confirmed
    send_key('2', ':'),          // 9  number 2
    send_key(byte_cr, ':'),      // 10 confirmed
    send_key('3', ':'),          // 11 number 3
    send_key(byte_cr, ':'),      // 12 confirmed
    send_key(byte_esc, ':'),     // 13 back to the prompt
    send_key('M', ':'),          // 14 memory at ...
    send_key('7', '7'),          // 15 ... 7
    send_key('F', 'F'),          // 16 ... F
    send_key('E', 'E'),          // 17 ... E
    read_line(byte_cr, "7FE "),  // 18 "7FE hh:": the high byte
    read_line(byte_cr, "7FF "),  // 19 "7FF hh:": the low byte
    send_key(byte_esc, ':'),     // 20 back to the prompt
    send_key('R', ':'),          // 21 registers
    send_key('P', ':'),          // 22 the PC
    send_digit(1),               // 23 the reset vector's
    send_digit(2),               // 24 last three digits
    send_digit(3),               // 25 (an 11-bit address)
    send_key(byte_cr, ':'),      // 26 set
    send_key('V', ':'),          // 27 execute ...
    send_last_key('R'),          // 28 ... run
};
constexpr size_t exec_script_length = 28;
static_assert(sizeof exec_script / sizeof exec_script[0] == exec_script_length);

// Only the last step ends the script, and every step before it awaits a reply.
constexpr bool script_ends_once() {
    for (size_t k = 0; k < exec_script_length; ++k) {
        if ((exec_script[k].await == StepAwait::end) != (k + 1 == exec_script_length)) return false;
        if (exec_script[k].await == StepAwait::reply && exec_script[k].reply == 0) return false;
    }
    return true;
}
static_assert(script_ends_once());
