// A stimulus: what the board around the chip does to its pins over time,
// read from a small text file. One event a line:
//
//   TIME  TARGET  VALUE        # a comment to the end of the line
//   TIME  PRESS   PIN PIN      # connects the two pins (also CONNECT)
//   TIME  RELEASE PIN PIN      # ends their connection (also OPEN)
//   TIME  SEND    PIN BAUD "TEXT" 0D ...   # serial bytes onto a pin
//   PULL  PIN     LOW          # the pin's pull level, for the whole run
//
//   TIME    instruction cycles from the stimulus's time 0 (1000), or a
//           number with a unit, us, ms or s (250us, 1.5ms, 2s), converted at
//           the instruction clock, a quarter of the crystal; a leading +
//           counts from the previous line's time (+500, +1ms)
//   TARGET  a pin: PA0-PA7, PB0-PB7, PC0-PC3; a whole port: PORTA, PORTB,
//           PORTC; the interrupt pin IRQ; the timer pin TIMER (any case)
//   VALUE   a pin's level, 0 or 1; a port's levels in hex, 00-FF (port C
//           0-F), with or without a leading $
//   PIN     PA0-PC3, IRQ or TIMER
//   BAUD    the bit rate, 1 to the instruction clock
//   TEXT    bytes in double quotes with C escapes (\r \n \xHH ...); hex
//           bytes (0D, $0D) may stand beside or instead of it
//   LEVEL   LOW or HIGH (0 or 1); PULL also takes a port, for all its pins
//
// A level the stimulus puts on a pin drives it from then on. While two pins
// are connected they are one node, and an input reads the node's level:
// low wins where drivers meet, and a node nothing drives reads its pull
// level (chip/board.h). Every pin is pulled high unless a PULL line says
// low. SEND drives the pin with 8N1 frames at the rate (idle high, a start
// bit, eight data bits from bit 0, a stop bit), each bit's time worked out
// from the line's time and rounded to a cycle; the pin is left high.
//
// Blank lines and lines that hold only a comment are skipped. Times go
// forward: a line may not come before the one above it (a SEND line's time
// is the time its first start bit begins). Events of the same time are
// applied in the order of their lines. A level driven onto a pin counts
// only while the pin is an input (chip/chip.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chip/board.h"
#include "chip/chip.h"
#include "chip/cpu.h"

namespace sim {

enum class StimulusTarget : uint8_t {
    pin,        // one pin of a port
    port,       // every pin of a port
    irq_pin,    // the external interrupt pin
    timer_pin,  // the timer pin
    connect,    // `pins` connected
    disconnect, // `pins` no longer connected
    board,      // the pull levels, at time 0
};

struct StimulusEvent {
    uint64_t cycle;  // instruction cycles from the stimulus's time 0
    StimulusTarget target;
    uint8_t port;   // pin, port: 0 = A, 1 = B, 2 = C
    uint8_t bit;    // pin: its number in the port
    uint8_t value;  // pin, irq_pin, timer_pin: the level 0 or 1; port: the levels
    uint8_t pins[2];  // connect, disconnect: the board's pin numbers (chip/board.h)
    uint32_t line;    // the line of the file it came from
};

struct Stimulus {
    std::vector<StimulusEvent> events;  // in the order of their cycles
    size_t next = 0;                    // the first event not yet applied
    // cpu.cycles at the stimulus's time 0: an event applies once cpu.cycles
    // reaches origin + its cycle.
    uint64_t origin = 0;
    uint32_t pull_low = 0;  // the pins PULL lines pull low (chip/board.h)
    // Some line connects pins: the chip's outputs then reach its inputs, so
    // a run must look at the board after every instruction.
    bool wired = false;
    Board board;  // as the events so far have left it
};

struct StimulusError {
    uint32_t line;  // 1 for the first line
    std::string message;
};

// The default crystal, 4 MHz: a 1 MHz instruction clock.
constexpr uint64_t default_crystal_hz = 4'000'000;
constexpr uint64_t crystal_cycles_per_instruction_cycle = 4;

// Reads the stimulus text; times with a unit are converted at crystal_hz / 4.
// On a line it cannot read, returns false and says which and why in `error`
// (the caller writes "file:line: error: message"); `stimulus` is then empty.
bool parse_stimulus(const std::string& text, uint64_t crystal_hz, Stimulus& stimulus,
                    StimulusError& error);

// Reads a time as a stimulus line gives it (1000, 250us, 1.5ms, 2s), with
// no leading +, in instruction cycles at crystal_hz / 4; on failure `why`
// says what is wrong.
bool parse_run_time(const std::string& text, uint64_t crystal_hz, uint64_t& cycles,
                    std::string& why);

// Applies every event whose time has come (origin + cycle <= cpu.cycles).
void stimulus_apply_due(Cpu& cpu, Stimulus& stimulus);
// cpu.cycles at which the next event is due; UINT64_MAX when none is left.
uint64_t stimulus_next_cycle(const Stimulus& stimulus);
// cpu_run with the stimulus's levels put on the pins as the run passes their
// cycles: the events due are applied between instructions, at the first
// boundary at or after their cycle.
RunResult stimulus_run(Cpu& cpu, const RunLimits& limits, Stimulus& stimulus);
// The board's levels on the inputs again, after the chip's outputs changed
// (a wired stimulus; board_outputs_key tells when).
inline void stimulus_resolve(Cpu& cpu, const Stimulus& stimulus) {
    board_resolve(cpu, stimulus.board);
}
// Starts the stimulus again from its first event, with time 0 at `origin`
// and the board as the file builds it (nothing driven or connected).
void stimulus_restart(Stimulus& stimulus, uint64_t origin);

}  // namespace sim
