// A value change dump of a run, for a waveform viewer (GTKWave, PulseView,
// sigrok-cli). The signals a dump can hold: every pin's level outside the
// chip (a wire each, PA0-PA7, PB0-PB7, PC0-PC3), the interrupt pin IRQ and
// the timer pin TIMER, the timer's request bit TIR and the interrupt mask I,
// and as vectors the ports PORTA-PORTC (the same levels), the data
// direction registers DDRA-DDRC, the timer counter TDR and the program
// counter PC. The default is the wires, the two pins, TIR and I: wires only,
// because the VCD reader of libsigrok 0.5 (Debian's sigrok-cli and
// PulseView) stops reading at the first vector's value, and without TDR,
// which changes at every instruction at the reset prescaler and would make
// up nearly all of a dump. A list (vcd_select) asks for others.
//
// Times are real: the instruction clock is the crystal / 4. The timescale
// is the largest power of ten not above one instruction cycle (1 us at
// 4 MHz and at 3.579545 MHz), never finer than 1 ns; each change's time is
// worked out exactly from its cycle and then rounded, so that no error adds
// up. (sigrok makes one sample per unit: a finer unit only makes it slow.)
// A window (from, to, in cycles from the start) keeps a long run's dump
// small: the values at `from` open it, the changes up to `to` follow.
//
// vcd_observe is called after every step: it compares a few bytes of the
// state, masked to what the dump shows, with what it saw last and returns
// at once when nothing it shows has changed, so that a dump costs little
// more than the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "chip/chip.h"
#include "firmware_test/trace.h"

namespace sim {

constexpr uint32_t vcd_signal_limit = 40;

// What a dump shows: a bit per row of the signal table (vcd_select), and
// the window in cycles from the start of the run.
struct VcdChoice {
    uint64_t signals;
    uint64_t from = 0;
    uint64_t to = UINT64_MAX;
};

// The default signals: the pins' wires, IRQ, TIMER, TIR and I.
uint64_t vcd_default_signals();
// Reads a list such as "PA0,PB*,IRQ" (names of the table, any case; a '*'
// stands for one or more characters; DEFAULT for the default set; PC is the
// program counter). Returns false with `error` naming a word that matches
// nothing.
bool vcd_select(const std::string& list, uint64_t& signals, std::string& error);
// The signal of the program counter, as --vcd-pc adds it.
uint64_t vcd_program_counter_signal();
// The names of the chosen signals in the order of the dump.
std::string vcd_signal_names(uint64_t signals);

struct VcdWriter {
    TraceSink sink;
    // What is to be written, handed to the sink when it is nearly full.
    char block[1 << 16];
    size_t used;
    uint64_t crystal_hz;
    uint64_t units_per_cycle;  // 0: worked out at each change, rounded
    uint64_t scale;            // units of the timescale in 4 seconds (4 * 10^k)
    uint64_t selected;         // the signals shown, a bit per row of the table
    bool with_pc;
    // The bits of vcd_key that the chosen signals show.
    uint64_t mask_low;
    uint64_t mask_high;
    uint64_t key_low;  // the bytes last seen (vcd_key), masked
    uint64_t key_high;
    uint64_t last_time;  // in timescale units
    uint64_t from_time;  // the window, in timescale units
    uint64_t to_time;
    bool opened;                        // the values at the window's start are written
    uint64_t changed;                   // the signals that changed in the dump
    uint16_t values[vcd_signal_limit];  // as last written
};

// Writes the header and, when the window starts at once, the values at
// cpu.cycles.
void vcd_start(VcdWriter& vcd, const Cpu& cpu, uint64_t crystal_hz, const VcdChoice& choice,
               const TraceSink& sink);
// The "$timescale" text: "1 us", "100 ns", ...
std::string vcd_timescale(uint64_t crystal_hz);

// Writes what changed since the last record, at `cycle` (not before the
// last time written).
void vcd_record(VcdWriter& vcd, const Cpu& cpu, uint64_t cycle);
// Writes, at `cycle`, only what the world outside drives: the interrupt and
// timer pins and the levels of the pins that are inputs. A stimulus event
// that falls inside an instruction is written so at its own time, before
// the instruction's own changes at its end (vcd_record then).
void vcd_record_inputs(VcdWriter& vcd, const Cpu& cpu, uint64_t cycle);

// The bytes a change of a signal shows in: the ports as read (an output
// gives its latch, an input its level: the pins) and the DDRs in the first
// eight bytes of memory, the timer's counter and control in the next eight
// (the rest of them unused registers, always 0), the interrupt mask, the
// interrupt and timer pins, and with the program counter asked for, the PC.
// The caller masks them with mask_low and mask_high.
inline void vcd_key(const Cpu& cpu, bool with_pc, uint64_t& low, uint64_t& high) {
    std::memcpy(&low, cpu.memory, sizeof low);
    std::memcpy(&high, cpu.memory + 8, sizeof high);
    high ^= static_cast<uint64_t>(cpu.cc & cc_interrupt_mask) << 56;
    high ^= static_cast<uint64_t>(cpu.irq_pin_high) << 60 |
            static_cast<uint64_t>(cpu.timer_pin_high) << 61;
    if (with_pc) high ^= static_cast<uint64_t>(cpu.pc) << 40;
}

inline void vcd_key(const VcdWriter& vcd, const Cpu& cpu, uint64_t& low, uint64_t& high) {
    vcd_key(cpu, vcd.with_pc, low, high);
    low &= vcd.mask_low;
    high &= vcd.mask_high;
}

inline void vcd_observe(VcdWriter& vcd, const Cpu& cpu, uint64_t cycle) {
    uint64_t low;
    uint64_t high;
    vcd_key(vcd, cpu, low, high);
    if (low == vcd.key_low && high == vcd.key_high) return;
    vcd_record(vcd, cpu, cycle);
}

// Writes the end time (the window's end, if it comes first), so that the
// last values have a length, and the rest of the buffer.
void vcd_finish(VcdWriter& vcd, const Cpu& cpu);

}  // namespace sim
